#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "level/rules/ChartLines.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

// A level file as the game, autoplay and the tools read it: the JSON form (".json") or a developer's text chart
// (".txt"), the extension in any case ("ONE.TXT" is a chart). What goes wrong is said plainly, with the path: no
// such file, a folder, text in UTF-16, another extension, text that is not a level.
class LevelFile {
public:
    enum class Kind { Json, TextChart, Unknown };

    struct Contents {
        MusicItem level;
        Kind kind = Kind::Unknown;
        ChartLines lines;  // where each entry came from, in either form
    };

    static Kind kindOf(const std::filesystem::path& file);
    // Empty for text the readers take (UTF-8 or plain ASCII, with or without a byte-order mark); otherwise what the
    // text is instead: UTF-16 or UTF-32 (a chart saved so has no line the reader can see), or binary data.
    static std::optional<std::string> encodingProblemOf(std::string_view text);

    // Throws LevelFormatError naming the file. A chart's lists are read as LevelTextParser reads them, with the
    // lines they came from, and its endTime is LevelTextParser::endTimeFor (0 when it has no beat); its id and
    // title are the parser's defaults. Whether the level can be played is LevelValidator::refusalsOf.
    static Contents read(const std::filesystem::path& file);

private:
    static void requireRegularFile(const std::filesystem::path& file);
    static std::string textOf(const std::filesystem::path& file);
};

}  // namespace beatfall
