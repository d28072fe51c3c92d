#include "screens/FirstSceneScript.h"

#include <algorithm>
#include <exception>

#include "ads/MyAdLoader.h"
#include "analytics/rules/AnalyticsEvents.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ImportProgressScript.h"
#include "catalogue/rules/DataMigration.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/audio/AudioLoad.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ContentCache.h"
#include "game/GameContext.h"
#include "level/TestLevelFiles.h"
#include "screens/PlayOpening.h"
#include "screens/ScreenOpening.h"
#include "screens/ScreenRoutes.h"
#include "screens/TestLevelLoader.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

// A store that cannot be read counts as a menu never reached, so the player gets the tutorial and
// start-up does not stop.
bool menuReachedBefore() {
    try {
        return GameContext::current().store().getInt(FirstSceneScript::PREF_TUTORIAL, 0) != 0;
    } catch (const std::exception& error) {
        Log::error("cannot read whether the menu was reached (", error.what(), "); starting the tutorial");
        return false;
    }
}

}  // namespace

// Stays 0 while nothing is chosen, and the same test avoids a division by zero. With a 4 second
// splash chosen at 10, a time of 11 gives 0.25; from 14 on the clamp holds it at 1.
float FirstSceneScript::splashFraction() const {
    if (firstScreen_ == FirstScreen::Pending || splashSeconds_ <= 0) return 0;
    return static_cast<float>(std::clamp((engine().time().gameTime() - chosenAt_) / splashSeconds_, 0.0, 1.0));
}

// Restarts the clock on each call. When a test level is not played and the menu is chosen instead,
// the bar goes back to 0.
void FirstSceneScript::chose(FirstScreen screen, double splashSeconds) {
    firstScreen_ = screen;
    chosenAt_ = engine().time().gameTime();
    splashSeconds_ = splashSeconds;
}

Sequence FirstSceneScript::Begin() {
    // The helper made with this screen starts in the same frame; it may come after this script.
    if (DownloadHelper::Instance() == nullptr) co_await nextFrame();
    if (DownloadHelper* helper = DownloadHelper::Instance()) {
        helper->getDefaultConfig();
    } else {
        Log::warning("start-up: there is no download helper; the configuration is not fetched");
    }
    // A run without the ad loader (an automatic play, a test) loads no ads.
    if (MyAdLoader* ads = MyAdLoader::Instance()) ads->loadAppOpenAds();
    // Has to come before the choice of screen, so that the checks below read data already brought
    // up to date.
    migrate();
    if (TestLevelLoader* loader = openTestLevel()) {
        co_await until([loader] { return loader->finished(); });
        // A loader that has started its level has opened the screen itself; going on would open a
        // second one over it.
        if (loader->started()) co_return;
        // The loader has told the developer why on the device; the player still gets a screen.
        Log::warning("start-up: the test level is not played; opening the game as usual");
    }
    if (menuReachedBefore()) {
        chose(FirstScreen::Menu, ScreenOpening::kMenuSplashSeconds);
        // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
        Sequence menu = ScreenOpening::open(engine(), ScreenRoutes::kMenuScreenName, ScreenOpening::kMenuSplashSeconds);
        co_await std::move(menu);
        co_return;
    }
    Sequence tutorial = startTutorial();
    co_await std::move(tutorial);
}

void FirstSceneScript::migrate() {
    try {
        DataMigration::run(engine().paths().dataDir, ContentCache::onDevice());
    } catch (const std::exception& error) {
        Log::error("start-up: the stored data could not all be brought up to date (", error.what(), "); going on");
    }
    // Songs waiting in the import folder, and those dropped on the window later, go in over the stored data.
    ImportProgressScript::createIn(engine().screens().persistent());
}

// The test level's loader plays it behind the splash, or says on the device why not.
TestLevelLoader* FirstSceneScript::openTestLevel() {
    const std::filesystem::path folder = TestLevelFiles::folderIn(engine().paths().dataDir);
    // The overload with an error code does not throw, and a folder that already exists is no
    // error. A failure is only logged and the search for files still follows.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) Log::warning("cannot create ", folder.string(), ": ", error.message());
    // Null tells `Begin` to go on with the usual screens. Otherwise the loader belongs to a child
    // of this node, and the returned pointer is good only while that child exists.
    if (!TestLevelFiles::hasTestLevel(folder)) return nullptr;
    chose(FirstScreen::TestLevel, ScreenOpening::kPlaySplashSeconds);
    return &node().addChild("testLevelLoader").addComponent<TestLevelLoader>();
}

// A first launch, or the menu never reached: the starting hearts, the wheel's clock, and the tutorial in play.
Sequence FirstSceneScript::startTutorial() {
    try {
        setFirstLaunchCounts();
    } catch (const std::exception& error) {
        Log::error("start-up: cannot set the starting hearts (", error.what(), ")");
    }
    Engine& engine = this->engine();
    const std::optional<std::filesystem::path> song = engine.resources().find(PlayOpening::kTutorialAudioResource);
    std::unique_ptr<AudioLoad> audio;
    if (song) {
        audio = std::make_unique<AudioLoad>(*song, AudioLoad::Kind::Streamed);
        co_await until([&audio] { return audio->isDone(); });
    }
    if (!audio || !audio->clip()) {
        Log::error("start-up: the tutorial song cannot be played (",
                   audio ? audio->error() : std::string("it is missing from the assets"), "); opening the menu");
        chose(FirstScreen::Menu, ScreenOpening::kMenuSplashSeconds);
        Sequence menu = ScreenOpening::open(engine, ScreenRoutes::kMenuScreenName, ScreenOpening::kMenuSplashSeconds);
        co_await std::move(menu);
        co_return;
    }
    chose(FirstScreen::Tutorial, ScreenOpening::kPlaySplashSeconds);
    // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
    const PlayRequest request{.level = PlayOpening::tutorialLevel(engine),
                              .leaderboardId = engine.settings().text("tutorialLeaderboardId"),
                              .msl = PlayOpening::kTutorialMsl,
                              .audioClip = audio->clip(),
                              .isTutorial = true,
                              .difficulty = Difficulty::easy()};
    Sequence opening = ScreenRoutes(engine).openPlayAfterSplash(request, ScreenOpening::kPlaySplashSeconds);
    co_await std::move(opening);
}

void FirstSceneScript::setFirstLaunchCounts() {
    HeartUtils::setDefaultCounts();
    FortuneWheelTimer::updateLastWheelTurn();
}

void FirstSceneScript::sendGeneralEvents() {
    try {
        // The counts are gathered first and sent by one call at the end, so a read that throws
        // means nothing is sent, not a batch with zeros in it.
        AnalyticsEvents::StartupCounts counts;
        counts.songs = static_cast<std::int32_t>(DBUtils::getDbMusic().size());
        counts.trustedScore = DBUtils::getTrustedScore();
        counts.coins = HeartUtils::getCoinCount();
        counts.hearts = HeartUtils::getHeartCount();
        counts.fastBoosters = HeartUtils::getFastBoosterCount();
        counts.errorBoosters = HeartUtils::getErrorBoosterCount();
        counts.shieldBoosters = HeartUtils::getShieldBoosterCount();
        AnalyticsEvents::startupBatch(counts);
    } catch (const std::exception& error) {
        Log::error("the start-up analytics were not sent: ", error.what());
    }
}

}  // namespace beatfall
