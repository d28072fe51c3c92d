#include "screens/TestLevelLoader.h"

#include "catalogue/rules/ContentAddresses.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/TextFile.h"
#include "engine/audio/AudioLoad.h"
#include "engine/runtime/Engine.h"
#include "level/TestLevelFiles.h"
#include "level/rules/LevelFile.h"
#include "level/rules/LevelTextParser.h"
#include "level/rules/LevelValidator.h"
#include "screens/PlayOpening.h"
#include "screens/ScreenOpening.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {

namespace {

// The developer reads these on the device itself.
constexpr const char* kNoBeatsToast = "فایل آزمایشی هیچ ضربی ندارد";
constexpr const char* kNoAudioToast = "صدای آهنگ آزمایشی خوانده نشد";
constexpr const char* kUnplayableToast = "فایل آزمایشی قابل اجرا نیست";

// A file that cannot be read reads as empty text.
std::string readText(const std::filesystem::path& file) { return TextFile::read(file).value_or(""); }

// Each reason in the log, where the developer looks for the lines to mend; a toast on the device.
void refuse(Engine& engine, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        Log::warning("test level: ", TestLevelFiles::chartFileName, ": ", problem);
    }
    Log::warning("test level: ", TestLevelFiles::chartFileName, " is not played");
    engine.platform().toast(kUnplayableToast);
}

}  // namespace

Sequence TestLevelLoader::LoadTestMusic() {
    Engine& engine = this->engine();
    const std::filesystem::path folder = TestLevelFiles::folderIn(engine.paths().dataDir);
    AudioLoad audio(folder / std::string(TestLevelFiles::audioFileName), AudioLoad::Kind::Streamed);
    co_await until([&audio] { return audio.isDone(); });
    finished_ = true;
    if (!audio.clip()) {
        Log::error("test level: ", audio.error());
        engine.platform().toast(kNoAudioToast);
        co_return;
    }

    const std::string chart = readText(folder / std::string(TestLevelFiles::chartFileName));
    if (const std::optional<std::string> encoding = LevelFile::encodingProblemOf(chart)) {
        refuse(engine, {*encoding});
        co_return;
    }
    ChartLines lines;
    MusicItem level = LevelTextParser::parse(chart, lines);
    PlayOpening::warnOfLineFaults(std::string(TestLevelFiles::chartFileName), lines);
    const std::filesystem::path identityFile = folder / std::string(TestLevelFiles::identityFileName);
    // "id.txt" is optional: one that is missing or not a readable regular file leaves the defaults.
    TestLevelFiles::Identity identity;
    if (const std::optional<std::string> idText = TextFile::read(identityFile)) {
        identity = TestLevelFiles::identityFrom(*idText);
    }
    level.id = identity.id;
    level.title = identity.title;

    const std::optional<std::int32_t> endTime = LevelTextParser::endTimeFor(level);
    if (!endTime) {
        Log::warning("test level: ", TestLevelFiles::chartFileName, " has no beat, so it is not played");
        engine.platform().toast(kNoBeatsToast);
        co_return;
    }
    level.endTime = *endTime;
    if (const auto problems = LevelValidator::refusalsOf(level, lines, audio.clip()->lengthSeconds());
        !problems.empty()) {
        refuse(engine, problems);
        co_return;
    }
    level.musicUrl = TestLevelFiles::musicUrlFor(engine.settings().text(ContentAddresses::kSetting), level.id);
    // Storing is for publishing later; the level plays whether or not it could be stored.
    TestLevelFiles::storeLevel(folder, level, engine.noSpaceNotice());

    // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
    const PlayRequest request{.level = std::move(level),
                              .msl = kMsl,
                              .audioClip = audio.clip(),
                              .isTutorial = true,
                              .difficulty = Difficulty::easy(),
                              .isDeveloperTest = true};
    Sequence opening = ScreenRoutes(engine).openPlayAfterSplash(request, ScreenOpening::kPlaySplashSeconds);
    started_ = true;
    co_await std::move(opening);
}

}  // namespace beatfall
