/*
 * Turns a path into a level plus the lines its entries came from, and reports failures as
 * LevelFormatError with the path in the message. The checks run from outside in: what the path is,
 * its extension, whether it can be read, its encoding, and then its content. JSON text is gone
 * through twice, first for the values and then for the lines, while a text chart yields both in
 * one parse. A text chart has its end time, id and title filled in afterwards, because its parser
 * supplies lists alone.
 */
#include "level/rules/LevelFile.h"

#include <exception>
#include <system_error>

#include "engine/TextFile.h"
#include "level/rules/JsonChartLines.h"
#include "level/rules/LevelFormatError.h"
#include "level/rules/LevelTextParser.h"

namespace beatfall {
namespace {

// Changes ASCII letters alone, so the result does not depend on the locale and bytes of other
// characters stay as they are.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// How many of the first bytes at even and at odd offsets are NUL: UTF-16 text of Latin lines has one of the two
// full of them.
struct NulCount {
    std::size_t even = 0;
    std::size_t odd = 0;
    std::size_t looked = 0;
};

NulCount nulsIn(std::string_view text) {
    NulCount count;
    // Looking at 512 bytes at most keeps the cost fixed for large files; a NUL further on is not
    // noticed.
    count.looked = std::min<std::size_t>(text.size(), 512);
    for (std::size_t i = 0; i < count.looked; ++i) {
        if (text[i] != '\0') continue;
        if (i % 2 == 0) {
            ++count.even;
        } else {
            ++count.odd;
        }
    }
    return count;
}

const std::string kSaveAsUtf8 = ": save it as UTF-8 text";

}  // namespace

LevelFile::Kind LevelFile::kindOf(const std::filesystem::path& file) {
    const std::string extension = lowerCase(file.extension().string());
    if (extension == ".json") return Kind::Json;
    if (extension == ".txt") return Kind::TextChart;
    return Kind::Unknown;
}

std::optional<std::string> LevelFile::encodingProblemOf(std::string_view text) {
    // UTF-32's marks begin like UTF-16's little-endian one, so they are told apart first.
    if (text.starts_with(std::string_view("\xFF\xFE\0\0", 4)) || text.starts_with(std::string_view("\0\0\xFE\xFF", 4)))
        return "the text is UTF-32 (it starts with a UTF-32 byte-order mark)" + kSaveAsUtf8;
    if (text.starts_with("\xFF\xFE")) return "the text is UTF-16 (little-endian byte-order mark FF FE)" + kSaveAsUtf8;
    if (text.starts_with("\xFE\xFF")) return "the text is UTF-16 (big-endian byte-order mark FE FF)" + kSaveAsUtf8;
    const NulCount nuls = nulsIn(text);
    // Empty text also leaves here. Further down, 0 * 4 >= 0 would hold and call it UTF-16.
    if (nuls.even + nuls.odd == 0) return std::nullopt;
    // Every other byte NUL: UTF-16 without its mark.
    if (nuls.odd * 4 >= nuls.looked && nuls.even == 0) return "the text is UTF-16 (little-endian)" + kSaveAsUtf8;
    // A quarter of the bytes looked at is enough: of 512, 128 NULs, half of the 256 even offsets.
    // Big-endian text puts the zero byte first, so "A" is 00 41.
    if (nuls.even * 4 >= nuls.looked && nuls.odd == 0) return "the text is UTF-16 (big-endian)" + kSaveAsUtf8;
    return std::string("the file holds NUL bytes: it is not text");
}

void LevelFile::requireRegularFile(const std::filesystem::path& file) {
    // With an error code passed in, status reports a failure instead of throwing, so each case
    // below can have its own message.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw LevelFormatError("no chart file " + file.string() + ": there is no such file");
    }
    if (status.type() == std::filesystem::file_type::directory) {
        throw LevelFormatError(file.string() + " is a folder, not a chart file");
    }
    // A missing path and a folder are already handled, so this catches devices, pipes and paths
    // whose status could not be read.
    if (error || status.type() != std::filesystem::file_type::regular) {
        throw LevelFormatError(file.string() + " is not a regular file" +
                               (error ? ": " + error.message() : std::string()));
    }
}

std::string LevelFile::textOf(const std::filesystem::path& file) {
    std::optional<std::string> text;
    try {
        text = TextFile::read(file);
    } catch (const std::exception& failure) {
        throw LevelFormatError("cannot read " + file.string() + ": " + failure.what());
    }
    // A read can also fail without an exception, by returning no text.
    if (!text) throw LevelFormatError("cannot read " + file.string());
    if (auto problem = encodingProblemOf(*text)) throw LevelFormatError(file.string() + ": " + *problem);
    return std::move(*text);
}

LevelFile::Contents LevelFile::read(const std::filesystem::path& file) {
    // What the path is comes first: a folder named without an extension is a folder, not a wrong extension.
    requireRegularFile(file);
    Contents contents;
    contents.kind = kindOf(file);
    if (contents.kind == Kind::Unknown) {
        throw LevelFormatError("a level file is a .json level or a .txt chart, not " + file.string());
    }
    const std::string text = textOf(file);
    if (contents.kind == Kind::Json) {
        try {
            contents.level = MusicItem::fromJson(text);
        } catch (const LevelFormatError& error) {
            // fromJson is given the text alone, so the path is put in front of its message here.
            throw LevelFormatError(file.string() + ": " + error.what());
        }
        contents.lines = JsonChartLines::of(text);
        return contents;
    }
    contents.level = LevelTextParser::parse(text, contents.lines);
    // Computed from the lists, so it has to follow the parse.
    contents.level.endTime = LevelTextParser::endTimeFor(contents.level).value_or(0);
    contents.level.id = LevelTextParser::defaultId;
    contents.level.title = std::string(LevelTextParser::defaultTitle);
    return contents;
}

}  // namespace beatfall
