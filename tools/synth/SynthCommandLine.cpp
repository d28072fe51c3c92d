/*
 * Turns the argument list into a SynthOptions in two stages. The first walks the arguments in
 * pairs of option and value, refuses unknown names, repeats and missing values, and stores each
 * value in its field. The second checks the finished set as a whole, so the order in which options
 * are given does not matter. A fault at either stage is thrown as a SynthUsageError, and asking
 * for help skips the second stage.
 */
#include "synth/SynthCommandLine.h"

#include <charconv>
#include <set>

namespace beatfall {
namespace {

// The whole text must be the number. from_chars stops at the first character it cannot use, so
// "12x" parses as 12 but leaves `end` short of the text's end and is refused. It skips no leading
// spaces and takes no plus sign, and 2147483648 comes back as an out-of-range error.
std::int32_t idFrom(std::string_view text) {
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw SynthUsageError("--id needs a 32-bit integer, not \"" + std::string(text) + "\"");
    }
    return id;
}

void store(SynthOptions& options, std::string_view option, std::string_view value) {
    if (option == "--level") {
        options.level = value;
    } else if (option == "--piece") {
        options.piece = value;
    } else if (option == "--soundfont") {
        options.soundfont = std::string(value);
    } else if (option == "--out") {
        options.out = std::string(value);
    } else if (option == "--preview") {
        options.preview = std::string(value);
    } else if (option == "--json") {
        options.json = std::string(value);
    } else if (option == "--settings") {
        options.settings = std::string(value);
    } else if (option == "--title") {
        options.title = std::string(value);
    } else if (option == "--id") {
        options.id = idFrom(value);
    } else {
        throw SynthUsageError("unknown option " + std::string(option));
    }
}

// These names must match the branches of store(): one missing here is refused before store() sees
// it, and one missing there is refused after its value is read.
bool takesValue(std::string_view option) {
    static const std::set<std::string_view> withValues{"--level", "--piece",    "--soundfont", "--out", "--preview",
                                                       "--json",  "--settings", "--title",     "--id"};
    return withValues.contains(option);
}

// A piece of music is made from its own score: the options that describe a level have nothing to act on.
void checkPiece(const SynthOptions& options) {
    if (!options.level.empty()) throw SynthUsageError("give either --level or --piece, not both");
    if (!options.soundfont) throw SynthUsageError("--piece needs --soundfont");
    // The optionals are tested for presence, not content, so even --title "" counts as given.
    if (options.preview || options.json || options.title || options.id || options.settings) {
        throw SynthUsageError("--preview, --json, --title, --id and --settings are for a level, not a --piece");
    }
}

}  // namespace

SynthOptions SynthCommandLine::parse(std::span<const std::string_view> arguments) {
    SynthOptions options;
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after the help flag, so a later unknown option or missing value
            // still throws.
            options.help = true;
            continue;
        }
        if (!takesValue(option)) throw SynthUsageError("unknown option " + std::string(option));
        if (!seen.insert(option).second) throw SynthUsageError(std::string(option) + " is given twice");
        if (i + 1 >= arguments.size()) throw SynthUsageError(std::string(option) + " needs a value");
        // The step past the value keeps it from being read as an option: `--title --help` sets the
        // title to "--help" and does not ask for help.
        const std::string_view value = arguments[++i];
        // An empty value can only be a slip (an unset shell variable), never a file or a title anyone meant.
        if (value.empty() && option != "--title") throw SynthUsageError(std::string(option) + " needs a value");
        store(options, option, value);
    }
    if (options.help) return options;
    if (!options.piece.empty()) {
        checkPiece(options);
    } else if (options.level.empty()) {
        throw SynthUsageError("--level is missing");
    }
    // Applies to levels and pieces alike.
    if (options.out.empty()) throw SynthUsageError("--out is missing");
    return options;
}

std::string SynthCommandLine::usage() {
    // The piece names here are plain text, not taken from MenuPieces::names(), so a new piece has
    // to be added by hand.
    return "usage: beatfall-synth --level FILE.json|FILE.txt|tutorial --out FILE.mp3 [--preview FILE.mp3]\n"
           "                      [--json FILE.json] [--title TEXT] [--id N] [--settings FILE] [--soundfont FILE]\n"
           "       beatfall-synth --piece NAME --soundfont FILE.sf2|FILE.sf3 --out FILE.mp3\n"
           "Makes a level's song as an MP3 whose beats, held notes, count-in and chord changes fall exactly on\n"
           "the chart's moments. --preview also writes a 15 s excerpt, --json the level in its JSON form.\n"
           "--title and --id replace the chart's own; --settings names the settings file that holds the\n"
           "tutorial's title (default: the built assets' settings.json). With --soundfont the band plays on the\n"
           "soundfont's instruments; without it on the built-in plucks and kicks.\n"
           "--piece makes a piece of menu music (intro_1 ... intro_9, wining_1, wining_2, fast_play) on the\n"
           "instruments of a General MIDI soundfont.\n";
}

}  // namespace beatfall
