#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace beatfall {

// A command line that asks for something the synthesiser cannot do; the message names the faulty argument.
class SynthUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one run of beatfall-synth is to make.
struct SynthOptions {
    std::string level;  // "tutorial", FILE.json or FILE.txt
    std::string piece;  // a piece of menu music ("intro_3", "wining_1"), instead of a level
    std::optional<std::filesystem::path> soundfont;
    std::filesystem::path out;
    std::optional<std::filesystem::path> preview;
    std::optional<std::filesystem::path> json;
    std::optional<std::filesystem::path> settings;
    std::optional<std::string> title;
    std::optional<std::int32_t> id;
    bool help = false;

    bool operator==(const SynthOptions&) const = default;
};

// beatfall-synth --level FILE.json|FILE.txt|tutorial --out FILE.mp3 [--preview FILE.mp3] [--json FILE.json]
//                [--title TEXT] [--id N] [--settings FILE]
// beatfall-synth --piece NAME --soundfont FILE.sf2|FILE.sf3 --out FILE.mp3
class SynthCommandLine {
public:
    // The arguments after the program's name. Throws SynthUsageError for an unknown option, an option without its
    // value or given twice, a bad id, a missing --out, neither or both of --level and --piece, a piece without its
    // --soundfont, or a level's option given to a piece (unless --help is asked for).
    static SynthOptions parse(std::span<const std::string_view> arguments);
    static std::string usage();
};

}  // namespace beatfall
