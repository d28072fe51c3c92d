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
class SynthCommandLine {
public:
    // The arguments after the program's name. Throws SynthUsageError for an unknown option, an option without its
    // value or given twice, a bad id, or a missing --level or --out (unless --help is asked for).
    static SynthOptions parse(std::span<const std::string_view> arguments);
    static std::string usage();
};

}  // namespace beatfall
