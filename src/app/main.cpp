#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ads/MyAdLoader.h"
#include "app/AutoPlayThrough.h"
#include "app/AutoPlayer.h"
#include "app/CatalogueReport.h"
#include "app/CommandLine.h"
#include "app/DemoScreen.h"
#include "app/ImportCommand.h"
#include "app/RandomSeed.h"
#include "app/ReplayCommand.h"
#include "app/SettingOverrides.h"
#include "app/SongRoad.h"
#include "catalogue/rules/ContentAddresses.h"
#include "economy/rules/ProgressSave.h"
#include "economy/rules/SaveFileError.h"
#include "engine/Log.h"
#include "engine/TextFile.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/net/PartialFile.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "home/OnlineBoardPanel.h"
#include "level/CameraScript.h"
#include "level/rules/LevelRefusedError.h"
#include "menumusic/IntroAudioScript.h"
#include "play/BestReplayFolder.h"
#include "play/rules/BoosterChoice.h"
#include "play/rules/PlaySession.h"
#include "screens/AdDestinations.h"
#include "screens/FirstSceneScript.h"
#include "screens/PlayOpening.h"
#include "screens/PlayScreenLayout.h"
#include "screens/PlayScreenServices.h"
#include "screens/ReplayWatching.h"
#include "screens/StartupScreenLayout.h"
#include "services/desktop/DesktopServices.h"

namespace beatfall {
namespace {

EngineOptions engineOptions(const CommandLine& line) {
    EngineOptions options;
    options.paths.dataDir = line.dataDir ? std::filesystem::path(*line.dataDir) : Paths::defaultDataDir();
    options.paths.assetsDir = Paths::defaultAssetsDir();
    options.settings = Settings::load(options.paths.assetsDir / "settings.json");
    const std::vector<std::string> warnings =
        SettingOverrides::apply(options.settings, line.settingOverrides, {std::string(RandomSeed::kSetting)});
    for (const std::string& warning : warnings) Log::warning(warning);
    if (line.contentUrl) options.settings.set(ContentAddresses::kSetting, *line.contentUrl);
    // Out of the box the game plays the sample catalogue installed beside it, offline.
    if (options.settings.text(ContentAddresses::kSetting).empty() && !Paths::programFolder().empty()) {
        options.settings.set(ContentAddresses::kSetting, ContentAddresses::installedCatalogue(Paths::programFolder()));
    }
    // Autoplay's result must stay comparable run to run; a player's game should not repeat itself each launch.
    const auto mode = line.command == "autoplay" ? RandomSeed::Mode::Fixed : RandomSeed::Mode::Fresh;
    const RandomSeed::Choice seed = RandomSeed::choose(options.settings, mode);
    options.seed = seed.seed;
    Log::debug("random seed ", seed.seed, " (", seed.origin, "); replay with --set randomSeed=", seed.seed);
    return options;
}

int runHeadless(Engine& engine, const CommandLine& line) {
    HeadlessBackend backend(engine);
    double seconds = line.runSeconds.value_or(10.0);
    backend.runUntil([&] { return engine.platform().quitRequested(); }, seconds);
    std::printf("{\"framesSimulated\":%llu}\n", static_cast<unsigned long long>(backend.framesSimulated()));
    return 0;
}

int runWindow(Engine& engine, const CommandLine& line) {
    SdlBackendOptions options;
    if (line.screenshotFile) options.screenshotFile = std::filesystem::path(*line.screenshotFile);
    options.screenshotAt = line.screenshotAt;
    options.width = line.windowWidth;
    options.height = line.windowHeight;
    options.sizeAsked = line.windowAsked;
    SdlBackend backend(engine, options);
    return backend.run();
}

// The screens and the first one shown, for the window and the headless run alike: the start-up screen, which
// opens the test level, the tutorial or the menu behind its splash.
void openFirstScreen(Engine& engine) {
    // The menu music player lives for the whole run, beside the screens.
    IntroAudioScript::createIn(engine.screens().persistent());
    StartupScreenLayout::openAsFirstScreen(engine);
}

// Joins an automatic player to the play screen as soon as it shows: lets a windowed run (a screenshot of a
// play in progress) be played like `autoplay` plays headless.
class AutoPlayerJoiner : public Component {
public:
    AutoPlayerJoiner(std::string player, int steps) : player_(std::move(player)), steps_(steps) {}
    void update() override {
        Scene* current = engine().screens().current();
        if (joined_ || current == nullptr || current->name() != PlayScreenLayout::kScreenName) return;
        // Not followed through: the picture shows where the play stops, its failure dialog or its end.
        AutoPlayer::joinPlayScreen(*current, player_, steps_);
        joined_ = true;
    }

private:
    std::string player_;
    int steps_;
    bool joined_ = false;
};

// What `beatfall autoplay` exits with, besides 0 (the player finished), 1 (any other error) and 2 (the command line).
constexpr int kExitDidNotFinish = 3;
constexpr int kExitLevelRefused = 4;

// The level autoplay plays and its song: checked before anything is sized by the level's end.
std::shared_ptr<const AudioClip> songFor(MusicItem& level, const CommandLine& line) {
    if (!line.audioFile) {
        PlayOpening::refuseUnplayable(level, line.level, {}, std::nullopt);
        return AutoPlayer::silentClipFor(level);
    }
    std::string error;
    std::shared_ptr<const AudioClip> clip = PlayOpening::loadAudio(*line.audioFile, error);
    if (!clip) throw std::runtime_error("cannot play " + *line.audioFile + ": " + error);
    PlayOpening::refuseUnplayable(level, line.level, {}, clip->lengthSeconds());
    return clip;
}

// The boosters asked for must be ones this play offers and the wallet holds, as the booster panel allows them.
void refuseUnavailableBoosters(const CommandLine& line) {
    PlaySession session(Difficulty(line.difficulty), CameraScript::getIsTutorial());
    const BoosterChoice choice(session);
    for (const BoosterKind kind : line.boosters) {
        const std::string name(CommandLine::nameOf(kind));
        if (!choice.isOffered(kind)) {
            throw std::runtime_error("--booster " + name + ": this play does not offer it (fast play is easy's only)");
        }
        if (BoosterChoice::walletCount(kind) < 1) {
            throw std::runtime_error("--booster " + name + ": the wallet holds no " + name + " booster");
        }
    }
}

// Plays what is on the play screen now with the automatic player, through its results, and prints the result.
int playThrough(Engine& engine, HeadlessBackend& backend, const CommandLine& line, double limit,
                std::uint64_t framesBefore, const AutoPlayResult& extra) {
    refuseUnavailableBoosters(line);
    AutoPlayer& player = AutoPlayer::joinPlayScreen(*engine.screens().current(), line.player, line.steps);
    player.followThrough(line.onFail);
    player.chooseBoosters(line.boosters);
    AutoPlayThrough::Outcome outcome =
        AutoPlayThrough::run(engine, backend, player, line.runSeconds.value_or(limit), framesBefore);
    if (line.recordFile) ReplayCommand::write(outcome.replay, *line.recordFile);
    outcome.result.downloadBytes = extra.downloadBytes;
    outcome.result.downloadMs = extra.downloadMs;
    std::printf("%s\n", outcome.result.toJson().c_str());
    return outcome.through ? 0 : kExitDidNotFinish;
}

// How long a play may take: every step of the song at normal speed and the pauses between steps, many times over.
double playLimit(const MusicItem& level, const CommandLine& line) {
    return (level.endTime / 1000.0 + 10) * std::max(line.steps, 6) * 2 + 60;
}

// `beatfall autoplay --song ID`: the catalogue song opened from the menu's music list, as a player opens it.
int runSongAutoplay(Engine& engine, const CommandLine& line) {
    HeadlessBackend backend(engine);
    const SongRoad::Outcome road = SongRoad::open(engine, backend, *line.songId, Difficulty(line.difficulty));
    AutoPlayResult extra;
    extra.downloadBytes = road.downloadBytes;
    extra.downloadMs = road.downloadMs;
    return playThrough(engine, backend, line, playLimit(CameraScript::getCurrentMusicItem(), line),
                       backend.framesSimulated(), extra);
}

// `beatfall autoplay`: plays one level headless with a player that is not a person and prints the result.
int runAutoplay(Engine& engine, const CommandLine& line) {
    if (line.songId) return runSongAutoplay(engine, line);
    const bool tutorial = line.level == "tutorial";
    MusicItem level = tutorial ? PlayOpening::tutorialLevel(engine) : PlayOpening::levelFromFile(line.level);
    std::shared_ptr<const AudioClip> clip = songFor(level, line);
    CameraScript::setMusicData(level, "", PlayOpening::kTutorialMsl, clip, tutorial, Difficulty(line.difficulty));
    registerPlayScreen(engine);
    if (line.screenshotFile) {
        engine.screens()
            .persistent()
            .world()
            .addChild("autoPlayerJoiner")
            .addComponent<AutoPlayerJoiner>(line.player, line.steps);
        engine.screens().load(PlayScreenLayout::kScreenName);
        return runWindow(engine, line);
    }
    HeadlessBackend backend(engine);
    auto load = engine.screens().load(PlayScreenLayout::kScreenName);
    backend.runUntil([&] { return load->isDone(); }, 10);
    if (!load->isDone() || load->failed()) throw std::runtime_error("the play screen did not open");
    return playThrough(engine, backend, line, playLimit(level, line), 0, {});
}

// `beatfall replay FILE --level LEVEL --watch`: the replay watched in the window, with the level's silent song as
// autoplay plays it.
int runWatch(Engine& engine, const CommandLine& line) {
    if (line.level == "tutorial") throw std::runtime_error("the tutorial's replays are not watched: name a --level");
    MusicItem level = PlayOpening::levelFromFile(line.level);
    std::shared_ptr<const AudioClip> clip = songFor(level, line);
    registerPlayScreen(engine);
    const std::string refused = ReplayWatching::watch(
        engine, PlayRequest{.level = level, .msl = PlayOpening::kTutorialMsl, .audioClip = clip},
        ReplayCommand::bytesOf(*line.replayFile));
    if (!refused.empty()) throw std::runtime_error("the replay " + *line.replayFile + " was refused: " + refused);
    return runWindow(engine, line);
}

// Written beside the file and renamed over it, so a failed export never leaves half a save under the name.
void writeSaveFile(const std::filesystem::path& file, const std::string& save) {
    PartialFile partial(file);
    std::string failure = partial.write(save.data(), save.size());
    if (failure.empty()) failure = partial.commit();
    if (!failure.empty()) throw std::runtime_error("cannot write " + file.string() + ": " + failure);
}

// A file larger than any save is refused before it is read, so it never takes the memory it would fill.
std::string readSaveFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error) ProgressSave::refuseOversized(size);
    std::optional<std::string> text = TextFile::read(file);
    if (!text) throw std::runtime_error("cannot read " + file.string());
    return std::move(*text);
}

// `beatfall save export [FILE]` and `beatfall save import FILE`, over the data folder's store and its best plays'
// replays.
int runSave(const CommandLine& line, const std::filesystem::path& dataDir) {
    const BestReplayFolder bestReplays = BestReplayFolder::inDataFolder(dataDir);
    if (line.saveAction == "export") {
        const std::string save = ProgressSave::exportProgress(bestReplays.all());
        if (!line.saveFile) {
            std::fwrite(save.data(), 1, save.size(), stdout);
            return 0;
        }
        writeSaveFile(*line.saveFile, save);
        std::fprintf(stderr, "beatfall: progress saved to %s\n", line.saveFile->c_str());
        return 0;
    }
    ProgressSave::Replays replays;
    try {
        replays = ProgressSave::importProgress(readSaveFile(*line.saveFile));
    } catch (const SaveFileError& error) {
        std::fprintf(stderr, "beatfall: %s was not imported: %s. Your progress is as it was.\n", line.saveFile->c_str(),
                     error.what());
        return 1;
    }
    std::fprintf(stderr, "beatfall: progress restored from %s\n", line.saveFile->c_str());
    // The progress is in; a damaged replay is left out on its own, and the song's replay on the device stays.
    const std::vector<std::string> refused = bestReplays.restore(replays);
    for (const std::string& why : refused) std::fprintf(stderr, "beatfall: %s; it was not restored\n", why.c_str());
    return refused.empty() ? 0 : 1;
}

int run(int argc, char** argv) {
    CommandLine line = CommandLine::parse(argc, argv);
    Engine engine(engineOptions(line));
    // The class-wide utilities (configuration, records, wallet) and the native module stand on this engine.
    EngineBindings bindings(engine);
    if (line.command == "save") return runSave(line, engine.paths().dataDir);
    if (line.command == "catalogue") return CatalogueReport::run(engine);
    if (line.command == "import") return ImportCommand::run(engine.paths().dataDir, line.importFiles);
    if (line.command == "replay" && line.watchReplay) return runWatch(engine, line);
    if (line.command == "replay") return ReplayCommand::run(engine, line);
    // Analytics, the house video and ads, the leaderboards on the device: the vendor services of a desktop run,
    // automatic plays included, so that their videos and results go as a player's do.
    DesktopServices services(engine, &FirstSceneScript::sendGeneralEvents);
    PlayScreenServices::setGameServices(&services.gameServices());
    AdDestinations::bind(services.nativeAds(), engine);
    PlayScreenServices::setPlaySubmitter(services.onlineScores());
    if (OnlineBoardPanel* board = services.onlineBoardPanel()) {
        PlayScreenServices::setSongBoard([board](std::int64_t songId, OnlineSongBoard::WatchReplay watch) {
            board->show(songId, std::move(watch));
        });
    }
    if (line.command == "autoplay") return runAutoplay(engine, line);
    // The ad loader lives beside the screens for the whole run (not for automatic plays, whose lists and results
    // stay the same run to run); the start-up screen starts its first ads.
    MyAdLoader::createIn(engine.screens().persistent(), services.nativeAds(), &services.rewardedVideos());
    if (line.demo) {
        DemoScreen::registerWith(engine);
        engine.screens().load(DemoScreen::kName);
    } else {
        openFirstScreen(engine);
    }
    return line.headless ? runHeadless(engine, line) : runWindow(engine, line);
}

}  // namespace
}  // namespace beatfall

int main(int argc, char** argv) {
    try {
        return beatfall::run(argc, argv);
    } catch (const beatfall::CommandLineError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const beatfall::LevelRefusedError& error) {
        std::fprintf(stderr, "beatfall: %s\n", error.what());
        return beatfall::kExitLevelRefused;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "beatfall: %s\n", error.what());
        return 1;
    }
}
