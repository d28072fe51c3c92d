/*
 * Turns one category into a JSON object and back; a record that is read and written again keeps
 * its four texts and loses any other key.
 */
#include "game/CategoryItem.h"

#include "game/RecordFields.h"
#include "game/RecordFormatError.h"

namespace beatfall {

nlohmann::ordered_json CategoryItem::toJsonValue() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["id"] = id;
    out["name"] = name;
    out["icon"] = icon;
    out["musicList"] = musicList;
    return out;
}

CategoryItem CategoryItem::fromJsonValue(const nlohmann::json& value) {
    // Tested before the field reader is built, so the error names the whole element's kind.
    if (!value.is_object())
        throw RecordFormatError("a category is " + RecordFields::describe(value) + ", not an object");
    const RecordFields fields(value, "a category");
    CategoryItem item;
    fields.read("id", item.id);
    fields.read("name", item.name);
    fields.read("icon", item.icon);
    fields.read("musicList", item.musicList);
    return item;
}

}  // namespace beatfall
