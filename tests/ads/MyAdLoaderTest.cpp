// The ad loader as the program runs it, on the headless harness over scripted ads: one loader for the run, the
// start-up's ads, a play's ads, the menu's after-level ad and the main-page load given up on real frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/MyAdLoader.h"
#include "ads/NativeAdDialogScript.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "level/CameraScript.h"
#include "level/rules/MusicItem.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ScreenRoutes.h"
#include "screens/StartupScreenLayout.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

class AdLoaderTest : public ::testing::Test {
protected:
    AdLoaderTest() : placements(AdPlacements::fromSettings(harness.engine().settings())) {}

    MyAdLoader& makeLoader() { return MyAdLoader::createIn(harness.engine().screens().persistent(), natives, &videos); }
    int loadsOf(const std::string& placement) const {
        return static_cast<int>(std::count(natives.loads().begin(), natives.loads().end(), placement));
    }
    bool onScreen(const char* name) {
        const Scene* current = harness.engine().screens().current();
        return current != nullptr && current->name() == name;
    }
    // A song of one note, long enough that its screen stays while the test looks.
    static PlayRequest songRequest(bool isTutorial) {
        MusicItem level;
        level.id = 7;
        level.beatList = {50000};
        level.endTime = 60000;
        return PlayRequest{
            .level = level,
            .msl = 30000,
            .audioClip = std::make_shared<const AudioClip>("silence", 1, 8000, std::vector<float>(8000 * 61, 0.0F)),
            .isTutorial = isTutorial,
            .difficulty = Difficulty::easy()};
    }
    NativeAdDialogScript* menuAdDialog() {
        Node* node = harness.scene().canvas().find("NativeAdDialog");
        return node != nullptr ? node->getComponent<NativeAdDialogScript>() : nullptr;
    }

    testing::ScreenHarness harness;
    ScriptedNativeAdService natives;
    ScriptedRewardedVideoService videos;
    AdPlacements placements;
};

// One loader for the run: a copy made later (by a screen that brings its own) removes itself and configures nothing,
// and the first one stays across screens.
TEST_F(AdLoaderTest, ASecondLoaderRemovesItselfAndTheFirstLivesAcrossScreens) {
    MyAdLoader& first = makeLoader();
    MyAdLoader* second = nullptr;
    harness.engine().screens().registerScreen(
        "one", ScreenDefinition{{}, [&](Scene& scene) { second = &MyAdLoader::createIn(scene, natives, &videos); }});
    harness.engine().screens().registerScreen("two", ScreenDefinition{{}, [](Scene&) {}});
    harness.loadScreen("one");
    harness.runFor(0.1);
    EXPECT_EQ(MyAdLoader::Instance(), &first);
    EXPECT_EQ(harness.scene().world().find(MyAdLoader::kNodeName), nullptr) << "the copy's node is gone";
    EXPECT_EQ(natives.configurations(), std::vector<std::string>{placements.adAppId}) << "configured once";
    EXPECT_TRUE(natives.logging());
    ASSERT_NE(second, nullptr);

    harness.loadScreen("two");
    harness.runFor(0.1);
    EXPECT_EQ(MyAdLoader::Instance(), &first);
    first.loadChangeTabAds();
    EXPECT_EQ(natives.loads(), std::vector<std::string>{placements.mainPageNativePlacement});
}

// The start-up screen starts the app-open ads once with a loader, and opens its screen just the same without one.
// A first launch opens the tutorial, whose play loads nothing more.
TEST_F(AdLoaderTest, StartUpLoadsTheAppOpenAdsOnceWithALoaderAndNoneWithout) {
    for (const bool withLoader : {true, false}) {
        SCOPED_TRACE(withLoader ? "with a loader" : "without a loader");
        harness.restart();
        natives = ScriptedNativeAdService();
        natives.completions().setImmediate(true);
        videos = ScriptedRewardedVideoService();
        if (withLoader) makeLoader();
        StartupScreenLayout::openAsFirstScreen(harness.engine());
        ASSERT_TRUE(harness.runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 30));
        EXPECT_TRUE(CameraScript::currentPlay().isTutorial);
        harness.runFor(1);
        const int once = withLoader ? 1 : 0;
        EXPECT_EQ(loadsOf(placements.mainPageNativePlacement), once);
        EXPECT_EQ(loadsOf(placements.musicListNativePlacements[6]), once);
        EXPECT_EQ(loadsOf(placements.afterLevelNativePlacement), 0) << "the tutorial's play loads no ads";
        EXPECT_EQ(videos.preparations().size(), withLoader ? placements.rewardedInOrder().size() : 0U);
    }
}

// A play of a song starts the music-open chain at its screen's start, the after-level ad first; the tutorial's
// play does not.
TEST_F(AdLoaderTest, APlayOfASongStartsTheMusicOpenAdsAndTheTutorialDoesNot) {
    for (const bool isTutorial : {false, true}) {
        SCOPED_TRACE(isTutorial ? "the tutorial" : "a song");
        harness.restart();
        natives = ScriptedNativeAdService();
        makeLoader();
        CameraScript::setPlayRequest(songRequest(isTutorial));
        registerPlayScreen(harness.engine());
        harness.loadScreen(PlayScreenLayout::kScreenName);
        harness.runFor(0.5);
        if (isTutorial) {
            EXPECT_TRUE(natives.loads().empty());
        } else {
            EXPECT_EQ(natives.loads(), std::vector<std::string>{placements.afterLevelNativePlacement});
            natives.completions().releaseAll();
            EXPECT_EQ(loadsOf(placements.mainPageNativePlacement), 1) << "the chain goes on when the ad answers";
        }
    }
}

// Once an after-level ad has loaded, the menu a play leads to shows it full-screen over the opaque backdrop; before,
// the menu opens without it, and a menu that opens from elsewhere (back from the settings) never shows it.
TEST_F(AdLoaderTest, TheMenuAPlayLeadsToShowsTheAfterLevelAdOnceOneHasLoaded) {
    MyAdLoader& loader = makeLoader();
    MenuScreenLayout::registerWith(harness.engine());
    registerPlayScreen(harness.engine());
    auto menuAfterPlay = [&] {
        ScreenRoutes(harness.engine()).openPlay(songRequest(false));
        harness.runUntil([&] { return onScreen(PlayScreenLayout::kScreenName); }, 10);
        harness.loadScreen(MenuScreenLayout::kScreenName);
    };
    menuAfterPlay();
    ASSERT_NE(menuAdDialog(), nullptr);
    EXPECT_FALSE(menuAdDialog()->isShown()) << "nothing loaded yet";

    natives.stock(placements.afterLevelNativePlacement, {.id = "after", .title = "بعد از بازی"});
    natives.completions().setImmediate(true);
    loader.loadMusicOpenAds();
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play);
        menuAfterPlay();
        NativeAdDialogScript* dialog = menuAdDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isShown());
        EXPECT_EQ(dialog->title->label->text, "بعد از بازی");
        EXPECT_TRUE(dialog->imageBg->activeInHierarchy());
        EXPECT_FALSE(dialog->transparentBg->activeInHierarchy());
        harness.tap(harness.screenOfNode(*dialog->okButton));
        harness.runFor(0.05);
        EXPECT_FALSE(dialog->isShown());
        EXPECT_EQ(natives.clicks().size(), static_cast<std::size_t>(play + 1)) << "its button is the ad's click";

        harness.loadScreen(MenuScreenLayout::kScreenName);  // as the settings screen goes back to the menu
        ASSERT_NE(menuAdDialog(), nullptr);
        EXPECT_FALSE(menuAdDialog()->isShown()) << "no play led here";
    }
}

// Every placement the loader and the views ask for is a build setting with the ad network's id in it (36
// characters), so none falls back to its bare name in a release build.
TEST_F(AdLoaderTest, EveryPlacementIsABuildSettingHoldingAnId) {
    const Settings& settings = harness.engine().settings();
    for (const std::string& name : AdPlacements::settingNames()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(settings.has(name));
        EXPECT_EQ(settings.text(name).size(), 36U);
    }
    EXPECT_EQ(AdPlacements::settingNames().size(), 18U) << "the application, ten placements and seven list ads";
}

// A main-page load the network never answers is given up after 30 s of frames, so the chain goes on; fast play's
// game time does not count, the frames' real seconds do.
TEST_F(AdLoaderTest, AMainPageLoadWithoutAnswerIsGivenUpAfterThirtyRealSeconds) {
    MyAdLoader& loader = makeLoader();
    harness.runFor(0.1);
    loader.loadChangeTabAds();
    harness.engine().time().setTimeScale(20);
    harness.runFor(29);
    EXPECT_TRUE(loader.chains().isLoadingMainPageNativeAd());
    EXPECT_EQ(loadsOf(placements.categoryPageNativePlacement), 0);
    harness.runFor(1.5);
    EXPECT_FALSE(loader.chains().isLoadingMainPageNativeAd());
    EXPECT_EQ(loadsOf(placements.categoryPageNativePlacement), 1) << "the chain went on";
    loader.loadChangeTabAds();
    EXPECT_EQ(loadsOf(placements.mainPageNativePlacement), 2) << "a later chain loads the main page again";
}

}  // namespace
}  // namespace beatfall
