#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace beatfall {

// What the JSON reader refused in a text, said in our words: without the reader's "[json.exception...]" tag, and
// a number beyond any double (1e400) named with its line.
class JsonErrorText {
public:
    static std::string of(const nlohmann::json::exception& error, std::string_view text);
};

}  // namespace beatfall
