/*
 * Turns the argument words into one CommandLine in a single pass from left to right. parse handles
 * the command words itself, with helpers for those that take several words, and looks up
 * everything else in a table whose entries check and store their own value. Order matters: a
 * command sets its defaults when it is read, so later flags can override them, and autoplay flags
 * are accepted only once the command is known. Bad input leaves as a CommandLineError, so a
 * half-filled result is not returned.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace beatfall {

namespace {

// from_chars ignores the locale, so the decimal sign is a point on any system. Negative numbers
// pass; a range is the caller's to check.
double parseNumber(std::string_view flag, std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: for "12s" the conversion succeeds with 12 and only `end`, left at the
    // "s", shows the rest. Empty text fails by the error code.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandLineError(std::string(flag) + " needs a number, not \"" + std::string(text) + "\"");
    }
    return value;
}

// "1.5" is refused because reading stops at the point, and "99999999999" because it does not fit
// an int.
int parseWhole(std::string_view flag, std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw CommandLineError(std::string(flag) + " needs a whole number, not \"" + std::string(text) + "\"");
    }
    return value;
}

// Global flags shape the whole run and may stand on either side of the command; the autoplay flags only mean
// something to autoplay, so they must follow it.
enum class Scope { Global, Autoplay };

// `apply` is a plain function pointer, so its lambdas cannot capture: all they need comes through
// the arguments. A flag that takes no value is handed an empty string.
struct Flag {
    std::string_view name;
    Scope scope;
    bool takesValue;
    void (*apply)(CommandLine& line, std::string_view flag, const std::string& value);
};

// An entry here is all parse needs to know a flag; the help text in usage() is kept separately by
// hand.
constexpr std::array kFlags{
    Flag{"--data-dir", Scope::Global, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.dataDir = value; }},
    Flag{"--content", Scope::Global, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.contentUrl = value; }},
    Flag{"--set", Scope::Global, true,
         [](CommandLine& line, std::string_view, const std::string& pair) {
             // The first equals sign splits the pair: "a=b=c" gives key "a" and value "b=c", "a="
             // gives an empty value, and "=b" is refused for lack of a key.
             auto equals = pair.find('=');
             if (equals == std::string::npos || equals == 0) throw CommandLineError("--set needs KEY=VALUE");
             // Appended in the order given; a repeated key is kept as a second pair.
             line.settingOverrides.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
         }},
    Flag{"--demo", Scope::Global, false,
         [](CommandLine& line, std::string_view, const std::string&) { line.demo = true; }},
    Flag{"--headless", Scope::Global, false,
         [](CommandLine& line, std::string_view, const std::string&) { line.headless = true; }},
    Flag{"--screenshot", Scope::Global, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.screenshotFile = value; }},
    Flag{"--at", Scope::Global, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             line.screenshotAt = parseNumber(flag, value);
         }},
    Flag{"--window", Scope::Global, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             // "540x960" splits at index 3 into 540 and 960. With a side left out, as in "x960",
             // parseWhole refuses the empty text.
             const auto times = value.find('x');
             if (times == std::string::npos) throw CommandLineError("--window needs WIDTHxHEIGHT, e.g. 540x960");
             line.windowWidth = parseWhole(flag, value.substr(0, times));
             line.windowHeight = parseWhole(flag, value.substr(times + 1));
             if (line.windowWidth < 1 || line.windowHeight < 1) throw CommandLineError("--window needs a size");
             // Tells a size that was asked for from the default, even when both are 540 by 960.
             line.windowAsked = true;
         }},
    Flag{"--seconds", Scope::Global, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             line.runSeconds = parseNumber(flag, value);
         }},
    Flag{"--level", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.level = value; }},
    Flag{"--song", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             line.songId = parseWhole(flag, value);
             // Checked here because songId is optional: no song is expressed by no value, not by
             // 0.
             if (*line.songId < 1) {
                 throw CommandLineError("--song is a song id (1 or more): the catalogue's or one imported");
             }
         }},
    Flag{"--audio", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.audioFile = value; }},
    Flag{"--difficulty", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             line.difficulty = parseWhole(flag, value);
             if (line.difficulty < 1 || line.difficulty > 3) throw CommandLineError("--difficulty is 1, 2 or 3");
         }},
    Flag{"--steps", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view flag, const std::string& value) {
             line.steps = parseWhole(flag, value);
             if (line.steps < 0) throw CommandLineError("--steps cannot be negative");
         }},
    Flag{"--record", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.recordFile = value; }},
    Flag{"--watch", Scope::Autoplay, false,
         [](CommandLine& line, std::string_view, const std::string&) {
             line.watchReplay = true;
             // Undoes the headless default that the command word set earlier. The last word wins,
             // so a --headless after --watch turns it on again.
             line.headless = false;
         }},
    Flag{"--player", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) { line.player = value; }},
    Flag{"--booster", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) {
             const std::optional<BoosterKind> kind = CommandLine::boosterOf(value);
             if (!kind) throw CommandLineError("--booster is fast, shield or error, not \"" + value + "\"");
             // Keeps the order of first mention: fast, shield, fast becomes fast, shield.
             if (std::find(line.boosters.begin(), line.boosters.end(), *kind) == line.boosters.end()) {
                 line.boosters.push_back(*kind);
             }
         }},
    Flag{"--on-fail", Scope::Autoplay, true,
         [](CommandLine& line, std::string_view, const std::string& value) {
             const std::optional<FailureChoice> choice = failureChoiceOf(value);
             if (!choice) throw CommandLineError("--on-fail is end, coins or video, not \"" + value + "\"");
             line.onFail = *choice;
         }},
};

// Names must match exactly, so "--steps=5" is not found; the value is a word of its own. The
// pointer leads into the constant table and stays valid for the whole run.
const Flag* findFlag(std::string_view name) {
    for (const Flag& flag : kFlags) {
        if (flag.name == name) return &flag;
    }
    return nullptr;
}

// `save export [FILE]` or `save import FILE`: the words after "save" up to the next flag.
int parseSave(CommandLine& line, int argc, const char* const* argv, int index) {
    line.command = "save";
    if (index + 1 >= argc) throw CommandLineError("save needs \"export [FILE]\" or \"import FILE\"");
    line.saveAction = argv[++index];
    if (line.saveAction != "export" && line.saveAction != "import") {
        throw CommandLineError("save " + line.saveAction + ": use \"save export [FILE]\" or \"save import FILE\"");
    }
    // The file is optional at this point, and a word beginning with "--" is left for parse to read
    // as a flag. Only import insists on a file, just below.
    if (index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--")) line.saveFile = argv[++index];
    if (line.saveAction == "import" && !line.saveFile) throw CommandLineError("save import needs the FILE to import");
    // The index of the last word used, not the one after it, since the loop in parse adds one
    // itself.
    return index;
}

// `import FILE...`: every word after "import" up to the next flag is a file.
int parseImport(CommandLine& line, int argc, const char* const* argv, int index) {
    line.command = "import";
    line.headless = true;
    // In "import a.osu b.sm --data-dir d" this takes two files and stops before the flag.
    while (index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--")) {
        line.importFiles.push_back(argv[++index]);
    }
    if (line.importFiles.empty()) {
        throw CommandLineError("import needs the FILE... to import (.osu, .osz, .sm or .ssc with their music)");
    }
    return index;
}

}  // namespace

std::optional<BoosterKind> CommandLine::boosterOf(std::string_view name) {
    // Compares against nameOf, so each spelling stands in one place. A new kind needs adding to
    // this list as well as to that switch.
    for (const BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
        if (name == nameOf(kind)) return kind;
    }
    return std::nullopt;
}

std::string_view CommandLine::nameOf(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::Fast: return "fast";
        case BoosterKind::Shield: return "shield";
        case BoosterKind::Error: return "error";
    }
    return "";
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    // Starts at 1 because argv[0] is the program's name.
    for (int index = 1; index < argc; ++index) {
        std::string_view word = argv[index];
        // Help travels as an exception, so whoever catches CommandLineError shows it like any
        // other message. An error in an earlier word is thrown first.
        if (word == "--help" || word == "-h") throw CommandLineError(usage());
        // A command word counts only while no command is set. A second one, as in "autoplay
        // catalogue", falls through to the flag lookup and is refused as unknown.
        if (word == "autoplay" && line.command.empty()) {
            line.command = "autoplay";
            line.headless = true;
            continue;
        }
        if (word == "catalogue" && line.command.empty()) {
            line.command = "catalogue";
            line.headless = true;
            continue;
        }
        if (word == "import" && line.command.empty()) {
            index = parseImport(line, argc, argv, index);
            continue;
        }
        if (word == "replay" && line.command.empty()) {
            if (index + 1 >= argc) throw CommandLineError("replay needs the FILE of a replay");
            line.command = "replay";
            line.replayFile = argv[++index];
            // Set before the flags that follow are read, so that --watch can still clear it.
            line.headless = true;
            continue;
        }
        if (word == "save" && line.command.empty()) {
            index = parseSave(line, argc, argv, index);
            continue;
        }
        const Flag* flag = findFlag(word);
        if (flag == nullptr) throw CommandLineError("unknown argument \"" + std::string(word) + "\"\n" + usage());
        // A replay names its level the way autoplay does.
        const bool replayLevel = line.command == "replay" && (word == "--level" || word == "--watch");
        // While no command has been read, the command is empty and fails this test: "--steps 5
        // autoplay" is refused, "autoplay --steps 5" passes.
        if (flag->scope == Scope::Autoplay && line.command != "autoplay" && !replayLevel) {
            throw CommandLineError(std::string(word) + " is an autoplay option: put it after \"autoplay\"");
        }
        std::string value;
        if (flag->takesValue) {
            if (index + 1 >= argc) throw CommandLineError(std::string(word) + " needs a value");
            // Taken as it stands, even with a leading dash, so "--steps -1" reaches the flag's own
            // check and gets its clearer message.
            value = argv[++index];
        }
        // A repeated flag overwrites its earlier value, except --set and --booster, which collect
        // theirs.
        flag->apply(line, word, value);
    }
    return line;
}

std::string CommandLine::usage() {
    return "usage: beatfall [GLOBAL OPTIONS]\n"
           "       beatfall [GLOBAL OPTIONS] autoplay [AUTOPLAY OPTIONS] [GLOBAL OPTIONS]\n"
           "       beatfall [GLOBAL OPTIONS] replay FILE [--level tutorial|FILE.json|FILE.txt] [--watch]\n"
           "       beatfall [GLOBAL OPTIONS] save export [FILE] | save import FILE [GLOBAL OPTIONS]\n"
           "       beatfall [GLOBAL OPTIONS] catalogue [GLOBAL OPTIONS]   (what the content server offers)\n"
           "       beatfall [GLOBAL OPTIONS] import FILE... [GLOBAL OPTIONS]   (.osu .osz .sm .ssc: your own songs)\n"
           "global options, before or after the command:\n"
           "  --data-dir DIR  --content URL  --set KEY=VALUE (e.g. --set randomSeed=N)  --headless [--seconds S]\n"
           "  --demo  --screenshot FILE [--at SECONDS]  --window WIDTHxHEIGHT\n"
           "autoplay options, after \"autoplay\":\n"
           "  --level tutorial|FILE.json|FILE.txt  --audio FILE.mp3  --difficulty 1|2|3  --steps N\n"
           "  --song ID (a song of the content server, opened from the music list: downloaded, a heart spent)\n"
           "  --player perfect|none|random:SEED  --on-fail end|coins|video  --record FILE (the play's replay)\n"
           "  --booster fast|shield|error (from the wallet, before the first press of play; repeatable)";
}

}  // namespace beatfall
