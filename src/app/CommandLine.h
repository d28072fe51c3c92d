#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/FailureChoice.h"
#include "play/rules/BoosterKind.h"

namespace beatfall {

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's command line: `beatfall [global flags] [autoplay [autoplay flags] | save export [FILE] |
// save import FILE | catalogue | import FILE...] [global flags]`.
struct CommandLine {
    std::string command;  // "" (play), "autoplay", "replay", "save", "catalogue" or "import"
    std::optional<std::string> dataDir;
    std::optional<std::string> contentUrl;
    std::vector<std::pair<std::string, std::string>> settingOverrides;
    bool headless = false;
    bool demo = false;  // the engine's demo screen instead of the game
    std::optional<std::string> screenshotFile;
    double screenshotAt = 1.0;
    // The first window's size in points (it is made to fit the display).
    int windowWidth = 540;
    int windowHeight = 960;
    bool windowAsked = false;  // --window was given
    std::optional<double> runSeconds;  // headless: stop after this much time
    // autoplay
    std::string level = "tutorial";
    std::optional<std::string> audioFile;
    // A catalogue song, played through the music list instead of --level.
    std::optional<int> songId;
    int difficulty = 1;
    int steps = 0;  // 0: as far as the level goes
    std::string player = "perfect";
    std::optional<std::string> recordFile;  // autoplay: write the play's replay here
    std::optional<std::string> replayFile;  // replay: the replay to judge
    bool watchReplay = false;               // replay --watch: watch it in the window instead
    FailureChoice onFail = FailureChoice::End;
    // Boosters chosen on the booster panel before the first press of play (--booster, once each).
    std::vector<BoosterKind> boosters;
    // save
    std::string saveAction;               // "export" or "import"
    std::optional<std::string> saveFile;  // export without a file writes to standard output
    // import
    std::vector<std::string> importFiles;

    // A booster by its name on the command line (fast, shield, error), and back.
    static std::optional<BoosterKind> boosterOf(std::string_view name);
    static std::string_view nameOf(BoosterKind kind);
    // Throws CommandLineError with a message for the player.
    static CommandLine parse(int argc, const char* const* argv);
    static std::string usage();
};

}  // namespace beatfall
