#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace beatfall {

// Reads the fields of one JSON record into typed members: an absent or null key keeps the member's default,
// unknown keys are never looked at, and a value of the wrong kind (or too large for its member) throws
// RecordFormatError naming the record and the key.
class RecordFields {
public:
    RecordFields(const nlohmann::json& record, std::string what) : record_(record), what_(std::move(what)) {}

    void read(std::string_view key, std::string& member) const;
    void read(std::string_view key, std::int32_t& member) const;
    void read(std::string_view key, std::int64_t& member) const;

    // What a wrong value looks like in a message: numbers as written, anything else by kind (it may be huge).
    static std::string describe(const nlohmann::json& value);

private:
    const nlohmann::json* find(std::string_view key) const;
    [[noreturn]] void refuse(std::string_view key, const nlohmann::json& value, std::string_view expected) const;

    const nlohmann::json& record_;
    std::string what_;
};

}  // namespace beatfall
