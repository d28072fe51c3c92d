/*
 * Turns chart text into the moment lists of a level, one line at a time. parseInto splits the
 * text, parseLine picks out the time and the tag, and addTime files the milliseconds under the
 * lists that the tag stands for. When the caller passes a ChartLines, it is filled in step with
 * the lists, so an entry and its line share the same index; whatever changes one has to change the
 * other. After the last line, held notes without an end are dropped, and only then is the line of
 * the level's end looked up.
 */
#include "level/rules/LevelTextParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "level/rules/TextChartLine.h"

namespace beatfall {
namespace {

enum class Tag { None, Beat, DoubleBeat, LongBeat, DoubleLongBeat, PrimaryStarter, SecondaryStarter, ColorChange };

constexpr std::string_view whiteSpace = " \t\r\n\v\f";
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr size_t longestLoggedPiece = 64;

// The result is a view into the same text, so it lives no longer than that text. Blank input gives
// an empty view.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(whiteSpace);
    return text.substr(first, last - first + 1);
}

bool endsWithEither(std::string_view line, std::string_view upper, std::string_view lower) {
    return line.ends_with(upper) || line.ends_with(lower);
}

// Only "BB" and "bb" are doubles: a mixed pair such as "Bb" ends with a single-beat tag.
Tag tagOf(std::string_view line) {
    // Doubled tags are tested before single ones, since "BB" also ends with "B".
    if (endsWithEither(line, "BB", "bb")) return Tag::DoubleBeat;
    if (endsWithEither(line, "B", "b")) return Tag::Beat;
    if (endsWithEither(line, "AA", "aa")) return Tag::DoubleLongBeat;
    if (endsWithEither(line, "A", "a")) return Tag::LongBeat;
    if (endsWithEither(line, "SS", "ss")) return Tag::SecondaryStarter;
    if (endsWithEither(line, "S", "s")) return Tag::PrimaryStarter;
    if (endsWithEither(line, "C", "c")) return Tag::ColorChange;
    return Tag::None;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars leaves the value untouched when a number does not fit a double; its decimal order of magnitude says
// whether it is too large (infinity) or too small (zero).
bool tooLargeForDouble(std::string_view number) {
    size_t i = number.starts_with('-') ? 1 : 0;
    // Counted from the first digit that is not zero, so "00250" has 3.
    int64_t integerDigits = 0;
    int64_t zerosAfterPoint = 0;
    bool seenNonZero = false;
    for (; i < number.size() && isDigit(number[i]); ++i) {
        seenNonZero = seenNonZero || number[i] != '0';
        if (seenNonZero) ++integerDigits;
    }
    if (i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && isDigit(number[i]); ++i) {
            // Zeros between the point and the first other digit lower the magnitude: "0.001" has
            // 2.
            if (!seenNonZero && number[i] == '0') ++zerosAfterPoint;
            seenNonZero = seenNonZero || number[i] != '0';
        }
    }
    int64_t exponent = 0;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        std::string_view written = number.substr(i + 1);
        if (written.starts_with('+')) written.remove_prefix(1);
        const auto [end, error] = std::from_chars(written.data(), written.data() + written.size(), exponent);
        // The exponent does not even fit 64 bits, so its sign alone decides.
        if (error == std::errc::result_out_of_range) return !written.starts_with('-');
    }
    // "1e400" gives 1 + 400, above 0 and so too large; "0.001e-400" gives -400 - 2, so too small.
    return integerDigits > 0 ? integerDigits + exponent > 0 : exponent - zerosAfterPoint > 0;
}

std::optional<double> secondsFrom(std::string_view text) {
    text = trimmed(text);
    // A leading plus is accepted as number formats accept it; from_chars alone would refuse it.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Tested before the range error, because from_chars moves past a number that is out of range
    // too. Trailing characters, as in "1.5x", make the whole piece no number.
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        const double sign = text.starts_with('-') ? -1.0 : 1.0;
        // "-1e400" becomes negative infinity, and a value too small for a double becomes 0.
        return tooLargeForDouble(text) ? sign * std::numeric_limits<double>::infinity() : 0.0;
    }
    // from_chars reads "nan" and "inf" as numbers; NaN is refused here, while infinity goes on to
    // the caller.
    if (error != std::errc() || std::isnan(seconds)) return std::nullopt;
    return seconds;
}

std::string_view shortened(std::string_view piece) { return piece.substr(0, longestLoggedPiece); }

// The level being read and, when the caller wants them, the lines its entries come from.
struct Reading {
    MusicItem level;
    ChartLines* lines;
};

// The list is named by a pointer to member, and its position in momentLists() is also its index in
// the line table.
void add(Reading& reading, MusicItem::MomentList list, int32_t time, size_t lineNumber) {
    (reading.level.*list).push_back(time);
    if (reading.lines == nullptr) return;
    const auto& lists = MusicItem::momentLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].second == list) reading.lines->entries[i].push_back(lineNumber);
    }
}

void addTime(Reading& reading, Tag tag, int32_t time, size_t lineNumber) {
    switch (tag) {
        // A double is two circles at one moment: "1.5<TAB>BB" puts 1500 into beatList twice but
        // into base1List once.
        case Tag::DoubleBeat:
            add(reading, &MusicItem::beatList, time, lineNumber);
            add(reading, &MusicItem::beatList, time, lineNumber);
            add(reading, &MusicItem::base1List, time, lineNumber);
            break;
        case Tag::Beat:
            add(reading, &MusicItem::beatList, time, lineNumber);
            add(reading, &MusicItem::base1List, time, lineNumber);
            break;
        case Tag::DoubleLongBeat: add(reading, &MusicItem::doubleLongBeatList, time, lineNumber); break;
        case Tag::LongBeat: add(reading, &MusicItem::longBeatList, time, lineNumber); break;
        case Tag::SecondaryStarter: add(reading, &MusicItem::secondryStarterBeat, time, lineNumber); break;
        case Tag::PrimaryStarter: add(reading, &MusicItem::primarryStarterBeat, time, lineNumber); break;
        case Tag::ColorChange: add(reading, &MusicItem::changeColorSlowList, time, lineNumber); break;
        case Tag::None: break;
    }
}

void parseLine(Reading& reading, std::string_view rawLine, size_t lineNumber) {
    // Also removes the carriage return that a CRLF ending leaves behind after the split at the
    // line feed.
    const std::string_view line = trimmed(rawLine);
    if (reading.lines != nullptr) {
        // Faults are noted before the early returns below, so a line that adds no entry can still
        // be reported.
        if (auto fault = TextChartLine::faultOf(line)) reading.lines->faults.push_back({lineNumber, std::move(*fault)});
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return;
    const Tag tag = tagOf(line);
    if (tag == Tag::None) return;
    // The time ends at the first tab while the tag is read from the end of the line, so columns in
    // between are ignored.
    const std::string_view timePiece = line.substr(0, tab);
    const auto time = LevelTextParser::millisecondsFrom(timePiece);
    if (!time) {
        Log::debug("chart line ", lineNumber, ": \"", shortened(timePiece), "\" is not a number of seconds; skipped");
        return;
    }
    addTime(reading, tag, *time, lineNumber);
}

// The play controller reads entry 2k+1 as the end of entry 2k, so a start without an end cannot be kept.
void dropUnpairedStart(Reading& reading, MusicItem::MomentList list, std::string_view tag) {
    std::vector<int32_t>& moments = reading.level.*list;
    // Starts and ends alternate in the list, so an odd count means the last entry is a start.
    if (moments.size() % 2 == 0) return;
    Log::warning("chart: the last \"", tag, "\" line (held note starting at ", moments.back(),
                 " ms) has no end line; that note is left out");
    const int32_t dropped = moments.back();
    moments.pop_back();
    if (reading.lines == nullptr) return;
    const auto& lists = MusicItem::momentLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        if (lists[i].second != list) continue;
        // The line table has not been shortened yet, so its last entry is still the dropped start;
        // it has to be read before the pop below.
        reading.lines->unpairedStarts.push_back({lists[i].first, reading.lines->entries[i].back(), dropped});
        reading.lines->entries[i].pop_back();
    }
}

// The line of the entry LevelTextParser::endTimeFor reads the end from: the last beat, or a held note's last end
// when it comes later.
std::optional<size_t> lineOfEnd(const MusicItem& level, const ChartLines& lines) {
    if (level.beatList.empty()) return std::nullopt;
    // Relies on the entries for beatList being as many as the beats, which add keeps true.
    std::optional<size_t> line = lines.lineOf("beatList", level.beatList.size() - 1);
    int32_t end = level.beatList.back();
    for (const auto& [name, list] : MusicItem::momentLists()) {
        const std::vector<int32_t>& moments = level.*list;
        const bool isHold = name == "longBeatList" || name == "doubleLongBeatList";
        // A tie keeps the earlier choice. With the last beat at 5000, a hold ending at 7000 and a
        // double hold at 6000, the line of the 7000 entry is returned.
        if (!isHold || moments.empty() || moments.back() <= end) continue;
        end = moments.back();
        line = lines.lineOf(name, moments.size() - 1);
    }
    return line;
}

MusicItem parseInto(std::string_view text, ChartLines* lines) {
    // Left in place, the mark would stick to the first line's time and make it unreadable as a
    // number.
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    // Old Mac editors end lines with a lone carriage return.
    const char separator = text.find('\n') == std::string_view::npos ? '\r' : '\n';
    Reading reading{{}, lines};
    size_t lineNumber = 1;
    while (true) {
        const size_t end = text.find(separator);
        // At the last line end is npos, and substr then takes the rest, so a chart without a final
        // line break loses nothing.
        parseLine(reading, text.substr(0, end), lineNumber);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++lineNumber;
    }
    // Both drops come before lineOfEnd, or the end could be traced to a start that is no longer in
    // the level.
    dropUnpairedStart(reading, &MusicItem::longBeatList, "A");
    dropUnpairedStart(reading, &MusicItem::doubleLongBeatList, "AA");
    if (lines != nullptr) lines->endTimeLine = lineOfEnd(reading.level, *lines);
    // A member is not moved implicitly on return, so the move avoids copying the lists.
    return std::move(reading.level);
}

}  // namespace

std::optional<int32_t> LevelTextParser::millisecondsFrom(std::string_view seconds) {
    const auto parsed = secondsFrom(seconds);
    if (!parsed) return std::nullopt;
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // "1.2345" gives 1234, and "-1.2345" gives -1234.
    const double milliseconds = std::trunc(*parsed * 1000.0);
    if (milliseconds == std::numeric_limits<double>::infinity()) return lowest;
    // The limits are applied before the cast, because converting a double outside the 32-bit range
    // is undefined. Negative infinity falls under the lower limit.
    if (milliseconds > highest) return highest;
    if (milliseconds < lowest) return lowest;
    return static_cast<int32_t>(milliseconds);
}

MusicItem LevelTextParser::parse(std::string_view text) { return parseInto(text, nullptr); }

MusicItem LevelTextParser::parse(std::string_view text, ChartLines& lines) {
    // Clears what an earlier parse left, since entries are appended and indices must start at 0.
    lines = {};
    return parseInto(text, &lines);
}

std::optional<int32_t> LevelTextParser::endTimeFor(const MusicItem& level) {
    if (level.beatList.empty()) return std::nullopt;
    int32_t end = level.beatList.back();
    if (!level.longBeatList.empty()) end = std::max(end, level.longBeatList.back());
    if (!level.doubleLongBeatList.empty()) end = std::max(end, level.doubleLongBeatList.back());
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    // Compared by subtraction, as end + endTimeMargin could itself overflow. A last beat at 5000
    // with a hold ending at 7000 gives 9000.
    return end > highest - endTimeMargin ? highest : end + endTimeMargin;
}

}  // namespace beatfall
