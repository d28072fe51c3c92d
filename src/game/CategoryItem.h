#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace beatfall {

// One category of the content server: its id, display name, icon address and the address of its song list, all
// text, kept exactly as received.
struct CategoryItem {
    std::string id;
    std::string name;
    std::string icon;
    std::string musicList;

    // One element of the wrapper form: the four keys in declared order.
    nlohmann::ordered_json toJsonValue() const;
    // Absent or null keys read as empty text, unknown keys are ignored; throws RecordFormatError for an element
    // that is not an object or a value that is not text.
    static CategoryItem fromJsonValue(const nlohmann::json& value);

    bool operator==(const CategoryItem&) const = default;
};

}  // namespace beatfall
