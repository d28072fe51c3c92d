#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/RecordFields.h"
#include "game/RecordFormatError.h"

namespace beatfall {

// The wrapper form of every list of records that is stored or travels: one JSON object whose single member "Items"
// holds the array, each element an object of the record's public fields in declared order. A record type gives
// `toJsonValue()` and `static fromJsonValue(const nlohmann::json&)`.
class JsonHelper {
public:
    static constexpr const char* kItemsKey = "Items";

    // Throws RecordFormatError when the text is not JSON, not an object with an "Items" array, or an element
    // cannot be read. Any white space is accepted.
    template <class Record>
    static std::vector<Record> FromJson(std::string_view json) {
        const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded()) throw RecordFormatError("the list is not valid JSON");
        if (!parsed.is_object()) {
            throw RecordFormatError("the list is " + RecordFields::describe(parsed) + ", not an object");
        }
        const auto items = parsed.find(kItemsKey);
        if (items == parsed.end() || !items->is_array()) {
            throw RecordFormatError("the list has no \"Items\" array");
        }
        std::vector<Record> records;
        records.reserve(items->size());
        for (const nlohmann::json& element : *items) records.push_back(Record::fromJsonValue(element));
        return records;
    }

    // Indented by four spaces when `prettyPrint`, compact otherwise.
    template <class Record>
    static std::string ToJson(const std::vector<Record>& array, bool prettyPrint) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const Record& record : array) items.push_back(record.toJsonValue());
        nlohmann::ordered_json wrapper = nlohmann::ordered_json::object();
        wrapper[kItemsKey] = std::move(items);
        // Texts are typed by people: a bad byte must not make the list unwritable.
        return wrapper.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
};

}  // namespace beatfall
