/*
 * Turns a level into its JSON text and back. Writing appends each key and value straight to one
 * string through the small write helpers, using the JSON library only to escape text. Reading
 * parses the whole document first, then passes each member to readMember, which picks the field by
 * key and converts the value with checks on kind and range. Failures on the way in surface as
 * LevelFormatError, whose text says which key, and for a list which entry, was at fault. The table
 * from momentLists lets the reader treat the ten lists alike, while the writer spells them out in
 * its own sequence.
 */
#include "level/rules/MusicItem.h"

#include <array>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/JsonErrorText.h"
#include "level/rules/LevelFormatError.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;

// The key goes in unescaped, so it must hold no quotes, backslashes or control characters; the
// literals passed by toJson meet this.
void writeKey(std::string& out, std::string_view key) {
    out += '"';
    out += key;
    out += "\":";
}

// The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of room
// and the error code needs no check.
void writeInteger(std::string& out, int32_t value) {
    std::array<char, 12> digits{};  // "-2147483648"
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), end);
}

// Leaves a comma after the closing bracket, so another member must follow; an empty list comes out
// as [] plus that comma.
void writeList(std::string& out, std::string_view key, const std::vector<int32_t>& values) {
    writeKey(out, key);
    out += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        writeInteger(out, values[i]);
    }
    out += "],";
}

void writeNumber(std::string& out, std::string_view key, int32_t value) {
    writeKey(out, key);
    writeInteger(out, value);
    out += ',';
}

// Unlike writeList and writeNumber, adds no trailing comma: the caller supplies one unless this is
// the last member.
void writeText(std::string& out, std::string_view key, const std::string& value) {
    writeKey(out, key);
    // Titles come from files people write; bad UTF-8 must not make the level unwritable.
    out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// What a wrong value looks like in a message: numbers as written, anything else by kind (it may be huge).
std::string describe(const Json& value) {
    return value.is_number() ? value.dump() : std::string("a ") + value.type_name();
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// Throws for a value that is not an integer or does not fit; `where` names the key (and entry) in the message.
template <typename Where>
int32_t int32From(const Json& value, const Where& where) {
    // The unsigned case must come first, because the library also counts unsigned numbers as
    // integers: read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    // A number with a fraction part, even 5.0, is refused as not an integer. `where` is called
    // only on failure, so good values build no message text.
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= static_cast<uint64_t>(highest)) return static_cast<int32_t>(value.get<uint64_t>());
    } else if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= lowest && number <= highest) return static_cast<int32_t>(number);
    } else {
        throw LevelFormatError("level JSON: " + where() + " holds " + describe(value) + ", which is not an integer");
    }
    throw LevelFormatError("level JSON: " + where() + " holds " + describe(value) + ", which does not fit in 32 bits");
}

int32_t numberFrom(const Json& value, std::string_view key) {
    return value.is_null() ? 0 : int32From(value, [key] { return quoted(key); });
}

// Null stands for an empty list only at the top: a null among the entries reaches int32From and
// throws.
std::vector<int32_t> listFrom(const Json& value, std::string_view key) {
    if (value.is_null()) return {};
    if (!value.is_array()) throw LevelFormatError("level JSON: " + quoted(key) + " is not a list");
    std::vector<int32_t> list;
    list.reserve(value.size());
    for (const Json& element : value) {
        // The list's size before the push is the index of the entry being read, so messages count
        // entries from 0.
        list.push_back(int32From(element, [&] { return quoted(key) + " entry " + std::to_string(list.size()); }));
    }
    return list;
}

std::string textFrom(const Json& value, std::string_view key) {
    if (value.is_null()) return {};
    if (!value.is_string()) throw LevelFormatError("level JSON: " + quoted(key) + " is not a string");
    return value.get<std::string>();
}

// Tries the list table first and returns on a match; a key that matches nothing falls through both
// parts and changes nothing.
void readMember(MusicItem& item, std::string_view key, const Json& value) {
    for (const auto& [listKey, list] : MusicItem::momentLists()) {
        if (key == listKey) {
            item.*list = listFrom(value, key);
            return;
        }
    }
    if (key == "endTime") {
        item.endTime = numberFrom(value, key);
    } else if (key == "id") {
        item.id = numberFrom(value, key);
    } else if (key == "musicUrl") {
        item.musicUrl = textFrom(value, key);
    } else if (key == "title") {
        item.title = textFrom(value, key);
    }
}

}  // namespace

std::string MusicItem::toJson() const {
    std::string out = "{";
    writeList(out, "base1List", base1List);
    writeList(out, "base2List", base2List);
    writeList(out, "base3List", base3List);
    writeList(out, "beatList", beatList);
    writeList(out, "changeColorFastList", changeColorFastList);
    writeList(out, "changeColorSlowList", changeColorSlowList);
    writeList(out, "doubleLongBeatList", doubleLongBeatList);
    writeNumber(out, "endTime", endTime);
    writeNumber(out, "id", id);
    writeList(out, "longBeatList", longBeatList);
    // Text brings no comma of its own, hence the one added next; title, the last member, must go
    // without.
    writeText(out, "musicUrl", musicUrl);
    out += ',';
    writeList(out, "primarryStarterBeat", primarryStarterBeat);
    writeList(out, "secondryStarterBeat", secondryStarterBeat);
    writeText(out, "title", title);
    out += '}';
    return out;
}

MusicItem MusicItem::fromJson(std::string_view text) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {
        // Not only syntax: a number beyond any double (1e400) is refused while reading, as out_of_range.
        throw LevelFormatError("level JSON is not valid: " + JsonErrorText::of(error, text));
    }
    // Valid JSON can still be a bare number or array, which has no keyed members to read.
    if (!document.is_object()) throw LevelFormatError("level JSON is not an object");
    MusicItem item;
    for (const auto& [key, value] : document.items()) readMember(item, key, value);
    return item;
}

// Holds pointers to members, so one table serves every MusicItem: item.*list picks the field. The
// table is static, so the returned reference stays valid. A list added here is read by fromJson
// but is written only if toJson names it too.
const std::array<std::pair<std::string_view, MusicItem::MomentList>, 10>& MusicItem::momentLists() {
    static constexpr std::array<std::pair<std::string_view, MomentList>, 10> lists{{
        {"base1List", &MusicItem::base1List},
        {"base2List", &MusicItem::base2List},
        {"base3List", &MusicItem::base3List},
        {"beatList", &MusicItem::beatList},
        {"changeColorFastList", &MusicItem::changeColorFastList},
        {"changeColorSlowList", &MusicItem::changeColorSlowList},
        {"doubleLongBeatList", &MusicItem::doubleLongBeatList},
        {"longBeatList", &MusicItem::longBeatList},
        {"primarryStarterBeat", &MusicItem::primarryStarterBeat},
        {"secondryStarterBeat", &MusicItem::secondryStarterBeat},
    }};
    return lists;
}

}  // namespace beatfall
