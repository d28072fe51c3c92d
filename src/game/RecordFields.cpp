/*
 * Each typed read looks its key up through one shared lookup, returns early when that finds
 * nothing, and otherwise checks the JSON kind before assigning. The 32-bit read goes through the
 * 64-bit one and then narrows, so both refuse the same kinds. A refusal throws before the member
 * is touched.
 */
#include "game/RecordFields.h"

#include <limits>

#include "game/RecordFormatError.h"

namespace beatfall {

const nlohmann::json* RecordFields::find(std::string_view key) const {
    auto found = record_.find(key);
    if (found == record_.end() || found->is_null()) return nullptr;
    return &*found;
}

void RecordFields::refuse(std::string_view key, const nlohmann::json& value, std::string_view expected) const {
    throw RecordFormatError(what_ + ": \"" + std::string(key) + "\" holds " + describe(value) + ", not " +
                            std::string(expected));
}

void RecordFields::read(std::string_view key, std::string& member) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return;
    if (!value->is_string()) refuse(key, *value, "text");
    member = value->get<std::string>();
}

void RecordFields::read(std::string_view key, std::int64_t& member) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) return;
    // Tested first because is_number_integer is true for unsigned values too: 9223372036854775808
    // would turn negative if cast unchecked.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            refuse(key, *value, "a 64-bit integer");
        }
        member = static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        member = value->get<std::int64_t>();
    } else {
        refuse(key, *value, "an integer");
    }
}

void RecordFields::read(std::string_view key, std::int32_t& member) const {
    // Starting from the member's own value lets an absent key pass the range check and write the
    // same value back; a value out of range therefore means the key exists.
    std::int64_t wide = member;
    read(key, wide);
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max()) {
        refuse(key, record_.at(key), "a 32-bit integer");
    }
    member = static_cast<std::int32_t>(wide);
}

std::string RecordFields::describe(const nlohmann::json& value) {
    return value.is_number() ? value.dump() : std::string("a ") + value.type_name();
}

}  // namespace beatfall
