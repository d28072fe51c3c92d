/*
 * Judges one line on its own and returns the first fault as a sentence for its author, or nothing
 * when the line is good. The line is trimmed and split at tabs; without a tab, the fault is worked
 * out from what the line resembles. Otherwise the time is tested first, then whatever lies
 * between, and the tag last.
 */
#include "level/rules/TextChartLine.h"

#include <array>
#include <vector>

namespace beatfall {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";
constexpr std::string_view kLineForm = "a line is the time in seconds, a tab and its tag";
// This wording is shown to authors, so it has to agree with the list in isKnownTag.
constexpr std::string_view kTags = "B, BB (double beat), A, AA (held notes), S, SS (count-in) or C (colour change)";

// The result is a view into the given text, and is empty when that holds nothing but blanks.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Gives at least one piece, the whole line when the separator is absent, so front() and back() can
// be used on the result. Two separators in a row give an empty piece between them.
std::vector<std::string_view> piecesAt(std::string_view line, char separator) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t at = line.find(separator);
        pieces.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        line.remove_prefix(at + 1);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - at;
}

// Cut at 40 bytes so that a very long line does not swell the message.
std::string quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

}  // namespace

// Digits with an optional sign, point and exponent: what a chart editor writes. Words a number reader may also take
// ("inf", "nan") and hexadecimal are not seconds of a song.
bool TextChartLine::isPlainNumber(std::string_view text) {
    // In "-1.5e3" the sign moves the position to 1, the whole part to 2, the point and fraction to
    // 4, and the exponent to 6, which is the end, so it passes.
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t whole = digitsFrom(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitsFrom(text, at + 1);
        at += 1 + fraction;
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, a lone "." does not.
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponent = digitsFrom(text, at);
        if (exponent == 0) return false;
        at += exponent;
    }
    // Anything left over spoils the number, so "1.5s" fails, as does "0x10", which stops at the
    // 'x'.
    return at == text.size();
}

bool TextChartLine::isKnownTag(std::string_view tag) {
    static constexpr std::array<std::string_view, 14> known{"B", "BB", "A", "AA", "S", "SS", "C",
                                                            "b", "bb", "a", "aa", "s", "ss", "c"};
    for (const std::string_view name : known) {
        if (tag == name) return true;
    }
    return false;
}

std::optional<std::string> TextChartLine::timeFault(std::string_view time) {
    if (!isPlainNumber(time)) return "the time of this line is not a number of seconds: " + quoted(time);
    // Goes by the sign and not the value, so "-0" is reported too.
    if (time.starts_with('-')) {
        return "the time " + std::string(time) + " is negative: times count from the start of the audio";
    }
    return std::nullopt;
}

std::optional<std::string> TextChartLine::tagFault(std::string_view tag) {
    if (isKnownTag(tag)) return std::nullopt;
    // In ASCII the two cases of a letter differ in one bit, so the XOR finds a letter paired with
    // its own other case. It also matches pairs such as "[{", which is why the first character
    // must be a known tag as well.
    if (tag.size() == 2 && (tag[0] ^ tag[1]) == ('a' ^ 'A') && isKnownTag(tag.substr(0, 1))) {
        // The reader takes only "BB" or "bb" as a pair; "Bb" is read as one.
        return "the tag " + quoted(tag) + " mixes upper and lower case: only a pair in one case (such as BB or bb) "
               "is read as a pair, this one as a single note";
    }
    // The blank found here is not a tab, as faultOf has already split at those: "B loud" gets this
    // message instead of being called an unknown tag.
    const std::size_t word = tag.find_first_of(kBlanks);
    if (word != std::string_view::npos && isKnownTag(tag.substr(0, word))) {
        return "text after the tag " + quoted(tag.substr(0, word)) + ": " + std::string(kLineForm) +
               ", nothing after it (no comments)";
    }
    return "unknown tag " + quoted(tag) + ": the tags are " + std::string(kTags);
}

// Goes from the most telling case to the least: a lone time, a lone tag, both parted by some other
// blank as in "1.5 B", and last a line that resembles none of these.
std::optional<std::string> TextChartLine::untabbedFault(std::string_view line) {
    if (isPlainNumber(line)) return "a time without a tag: " + std::string(kLineForm);
    if (isKnownTag(line)) return "a tag without its time: " + std::string(kLineForm);
    const std::size_t space = line.find_first_of(kBlanks);
    if (space != std::string_view::npos && isPlainNumber(line.substr(0, space)) &&
        isKnownTag(trimmed(line.substr(space)))) {
        return "the time and the tag are separated by a space, not a tab";
    }
    return "not a chart line: " + std::string(kLineForm) + " (" + std::string(kTags) + ")";
}

std::optional<std::string> TextChartLine::faultOf(std::string_view line) {
    // Trimming takes tabs too, so "1.5" followed by a tab has no tab left to split at and is
    // reported as a time without a tag.
    line = trimmed(line);
    if (line.empty()) return std::nullopt;
    const std::vector<std::string_view> pieces = piecesAt(line, '\t');
    if (pieces.size() < 2) return untabbedFault(line);
    if (auto fault = timeFault(trimmed(pieces.front()))) return fault;
    // Pieces between the time and the tag may be empty (two tabs), no more.
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (trimmed(pieces[i]).empty()) continue;
        // With "1.5", "B" and "loud" parted by tabs, "B" is taken for the tag and "loud" for the
        // extra column.
        return "a third column " + quoted(trimmed(pieces.back())) + " after the tag " + quoted(trimmed(pieces[i])) +
               ": " + std::string(kLineForm) + ", no more";
    }
    return tagFault(trimmed(pieces.back()));
}

}  // namespace beatfall
