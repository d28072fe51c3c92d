/*
 * Turns a test level's identity text into an id and a title, and stores the level under a file
 * name built from them. The title passes through a strict UTF-8 decoder and a table of accepted
 * characters, so the name holds only letters, digits and underscores between its prefix and
 * extension. Storing prepares the whole content in memory first, then replaces the file through a
 * temporary one. Failed writes and standard exceptions from preparing the content are logged and
 * come back as an empty result. No state is kept between calls.
 */
#include "level/TestLevelFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

#include "engine/Log.h"
#include "engine/NoSpaceNotice.h"
#include "engine/net/PartialFile.h"
#include "services/AndroidCaller.h"

namespace beatfall {
namespace {

// Longest file name the common file systems accept, in bytes.
constexpr size_t longestFileName = 255;
constexpr std::string_view storedExtension = ".txt";
constexpr std::string_view whiteSpace = " \t\r\n\v\f";

struct CodePoint {
    char32_t value = 0;
    size_t length = 0;  // 0: the bytes are not UTF-8
};

// Strict UTF-8: overlong forms, surrogates and values past U+10FFFF are not code points.
CodePoint decodeAt(std::string_view text, size_t at) {
    // The caller guarantees that at is inside text; only the bytes after the lead are checked
    // against the end.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (at + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return {};
        // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, and 3 << 6 | 0x29 gives
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, so entries 0 and 1 are only padding. The bytes 0xC0 0x80 decode
    // to 0, which is below the two-byte minimum of 0x80, and are refused as overlong.
    constexpr std::array<char32_t, 5> smallestOfLength{0, 0, 0x80, 0x800, 0x10000};
    if (value < smallestOfLength[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

// Both ends are inclusive; a single character has first equal to last.
struct Range {
    char32_t first;
    char32_t last;
};

// Letters and digits of the scripts titles are written in: Latin, Greek, Cyrillic, Hebrew and Arabic with the
// Persian letters and both Arabic-Indic digit sets. Marks, spaces, punctuation and symbols are left out.
constexpr std::array<Range, 25> lettersAndDigits{{
    {U'0', U'9'},     {U'A', U'Z'},     {U'a', U'z'},     {0x00C0, 0x00D6}, {0x00D8, 0x00F6},
    {0x00F8, 0x024F}, {0x0386, 0x0386}, {0x0388, 0x03CE}, {0x03D0, 0x03F5}, {0x03F7, 0x03FF},
    {0x0400, 0x0481}, {0x048A, 0x052F}, {0x05D0, 0x05EA}, {0x0620, 0x064A}, {0x0660, 0x0669},
    {0x066E, 0x066F}, {0x0671, 0x06D3}, {0x06D5, 0x06D5}, {0x06E5, 0x06E6}, {0x06EE, 0x06FC},
    {0x06FF, 0x06FF}, {0x1E00, 0x1EFF}, {0xFB50, 0xFBB1}, {0xFBD3, 0xFD3D}, {0xFE70, 0xFEFC},
}};

bool isLetterOrDigit(char32_t c) {
    return std::any_of(lettersAndDigits.begin(), lettersAndDigits.end(),
                       [c](const Range& range) { return c >= range.first && c <= range.last; });
}

// The budget counts bytes, not characters. A valid character outside the table becomes one
// underscore whatever its length, while malformed input gives one underscore per byte, since
// decoding resumes at the next byte. "A–é" has six bytes and becomes "A_é" with four.
std::string safeTitle(std::string_view title, size_t budget) {
    std::string safe;
    for (size_t at = 0; at < title.size();) {
        const CodePoint point = decodeAt(title, at);
        const size_t length = std::max<size_t>(point.length, 1);
        const bool kept = point.length > 0 && isLetterOrDigit(point.value);
        const size_t written = kept ? length : 1;
        // Checked before appending, so a multi-byte letter is never cut in half. The title ends at
        // the first character that doesn't fit, even if a shorter one follows.
        if (safe.size() + written > budget) break;
        if (kept) {
            safe.append(title.substr(at, length));
        } else {
            safe += '_';
        }
        at += length;
    }
    return safe;
}

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(whiteSpace);
    // Text made only of white space gives an empty view; without this exit, substr would throw on
    // npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

std::optional<int32_t> idFrom(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts a minus but no plus, so one leading plus is dropped here. "+7" gives
    // 7, while "+-7" keeps its plus and fails instead of being read as -7.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be consumed: "12a" stops early and is refused. Empty text and values
    // outside 32 bits, such as 2147483648, set the error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

// The whole content under a temporary name, renamed over `file` only once it is on the disk: a failure at any
// point (a full disk included) leaves the previous file as it was.
std::string replaceFile(const std::filesystem::path& file, const std::string& content, bool& noSpace) {
    PartialFile partial(file);
    std::string error = partial.write(content.data(), content.size());
    if (error.empty()) error = partial.commit();
    // Set only together with an error, so a successful replacement always reports false.
    noSpace = !error.empty() && partial.outOfSpace();
    return error;
}

}  // namespace

std::filesystem::path TestLevelFiles::folderIn(const std::filesystem::path& dataDir) { return dataDir / folderName; }

bool TestLevelFiles::hasTestLevel(const std::filesystem::path& folder) {
    // The error_code overloads don't throw; a path that can't be examined counts as no file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(folder / chartFileName, ignored) &&
           std::filesystem::is_regular_file(folder / audioFileName, ignored);
}

TestLevelFiles::Identity TestLevelFiles::identityFrom(std::string_view idText) {
    Identity identity;
    const size_t firstBreak = idText.find('\n');
    // The line break decides, not the id: "42" alone keeps both defaults, while "42\n" gives id 42
    // and an empty title.
    if (firstBreak == std::string_view::npos) {
        if (!idText.empty()) Log::debug(identityFileName, " has no title line; the test level keeps its defaults");
        return identity;
    }
    const std::string_view rest = idText.substr(firstBreak + 1);
    // Without a second line break, find returns npos and the title runs to the end of the text. It
    // is set before the id is parsed, so a bad id doesn't lose it.
    identity.title = std::string(rest.substr(0, rest.find('\n')));
    const std::string_view idLine = idText.substr(0, firstBreak);
    if (const auto id = idFrom(idLine)) {
        identity.id = *id;
    } else {
        // At most 64 bytes of the line are quoted, which keeps a wrong file from flooding the log.
        Log::debug(identityFileName, ": \"", idLine.substr(0, 64), "\" is not a level id; the test level keeps id ",
                   defaultId);
    }
    return identity;
}

std::string TestLevelFiles::musicUrlFor(std::string_view baseUrl, int32_t id) {
    return std::string(baseUrl) + "/musics/" + std::to_string(id) + ".mp3";
}

std::string TestLevelFiles::storedFileName(int32_t id, std::string_view title) {
    const std::string prefix = std::to_string(id) + "_";
    // The title gets what the prefix and extension leave: for id 42, 255 - 3 - 4 = 248 bytes. The
    // longest prefix, "-2147483648_", takes 12, so the subtraction can't wrap around. Long titles
    // that differ only past the budget share one file name.
    return prefix + safeTitle(title, longestFileName - prefix.size() - storedExtension.size()) +
           std::string(storedExtension);
}

std::optional<std::filesystem::path> TestLevelFiles::storeLevel(const std::filesystem::path& folder,
                                                                const MusicItem& level, const Encipher& encipher,
                                                                NoSpaceNotice* noSpace) {
    const std::filesystem::path file = folder / storedFileName(level.id, level.title);
    try {
        // A level with a real id is stored enciphered, ready to be published as a server level file. The content
        // is made first, so that a cipher failure leaves the previous file in place.
        const std::string content = level.id == defaultId ? level.toJson() : encipher(level.toJson());
        bool full = false;
        const std::string error = replaceFile(file, content, full);
        if (!error.empty()) {
            Log::error("cannot store the test level as ", file.string(), ": ", error);
            // Other write failures are only logged; the notice is raised for a full disk alone.
            if (full && noSpace != nullptr) noSpace->report("the test level " + file.string());
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        // Reached when making the JSON or enciphering throws, for instance; the caller sees the
        // same empty result as for a failed write.
        Log::error("cannot store the test level as ", file.string(), ": ", error.what());
        return std::nullopt;
    }
    return file;
}

std::optional<std::filesystem::path> TestLevelFiles::storeLevel(const std::filesystem::path& folder,
                                                                const MusicItem& level) {
    // No notice is passed here, so a full disk is only logged.
    return storeLevel(folder, level, [](const std::string& json) { return AndroidCaller::encrypt(json); });
}

std::optional<std::filesystem::path> TestLevelFiles::storeLevel(const std::filesystem::path& folder,
                                                                const MusicItem& level, NoSpaceNotice& noSpace) {
    // The notice is passed on as a pointer, which selects the overload taking a cipher and does
    // all the work there.
    return storeLevel(
        folder, level, [](const std::string& json) { return AndroidCaller::encrypt(json); }, &noSpace);
}

}  // namespace beatfall
