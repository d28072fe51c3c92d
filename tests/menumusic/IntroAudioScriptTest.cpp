/*
 * Checks the menu music player from request to sound, with clips decoded on background threads. A
 * request starts a load under a generation number, and the clip reaches the source only if that
 * load is still wanted when it finishes; a stop drops it. Because decodes take real time, the
 * tests run frames against the real clock where they wait for a clip or show that none arrives. A
 * first fixture uses the normal assets, a second one an assets folder of its own with missing or
 * broken tracks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "MenuMusicHarness.h"
#include "engine/Node.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "menumusic/IntroAudioScript.h"
#include "screens/DefaultPlayFlowHandlers.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::runFramesFor;
using testing::runFramesUntil;

// The player made beside the screens, as the program makes it, over the menu music the build made.
class IntroAudioScriptTest : public ::testing::Test {
protected:
    // The player under test lives in the scene that outlives screens, while the "menu" screen
    // makes another in its own scene; loading it is what brings in the copy.
    void SetUp() override {
        auto& screens = harness.engine().screens();
        screens.registerScreen("start", ScreenDefinition{{}, [](Scene&) {}});
        screens.registerScreen("menu", ScreenDefinition{{}, [](Scene& scene) { IntroAudioScript::createIn(scene); }});
        harness.loadScreen("start");
        player = &IntroAudioScript::createIn(harness.engine().screens().persistent());
        // The player has its instance and its source only once a frame has let it start.
        harness.runFor(1.0 / 60.0);
        ASSERT_EQ(IntroAudioScript::Instance(), player);
        ASSERT_NE(player->audioSource(), nullptr);
    }

    AudioSource& source() { return *player->audioSource(); }
    // Without a clip the name is empty, so a search in it for a track's name finds nothing and the
    // check fails without touching a null clip.
    std::string clipName() { return source().clip() ? source().clip()->name() : ""; }
    // Waits for the background load to end in sound, and gives false if the time limit passes
    // first.
    bool playsClip() {
        return runFramesUntil(harness, [&] { return source().isPlaying() && source().clip() != nullptr; });
    }

    testing::ScreenHarness harness;
    IntroAudioScript* player = nullptr;
};

TEST_F(IntroAudioScriptTest, OnePlayerLivesAcrossScreensAndACopyRemovesItself) {
    harness.loadScreen("menu");
    harness.runFor(0.1);
    EXPECT_EQ(IntroAudioScript::Instance(), player);
    EXPECT_EQ(harness.scene().world().find("IntroAudio"), nullptr) << "the menu's copy removed itself";
    harness.loadScreen("start");
    EXPECT_EQ(IntroAudioScript::Instance(), player);
    // The copy must leave no source of its own in the mixer, or the count would be 2.
    EXPECT_EQ(harness.engine().mixer().sourceCount(), 1u) << "one channel for the menu music";

    // Once the real player is destroyed, the shared instance must be empty and not point at a dead
    // component.
    harness.engine().screens().persistent().world().find("IntroAudio")->destroy();
    harness.runFor(1.0 / 60.0);
    EXPECT_EQ(IntroAudioScript::Instance(), nullptr);
}

TEST_F(IntroAudioScriptTest, PlaysARandomIntroAndLeavesItPlayingOnFurtherRequests) {
    player->PlayMusic();
    ASSERT_TRUE(playsClip());
    EXPECT_NE(clipName().find("intro_"), std::string::npos) << clipName();
    EXPECT_EQ(source().clip()->channels(), 2);
    EXPECT_EQ(source().volume(), 1.0);
    // The clip itself is kept, not its name, so that the later comparison does not rest on two
    // tracks being named differently.
    const auto playing = source().clip();
    harness.runFor(0.5);
    const double time = source().time();

    // The menu asks again on every pane change: the theme goes on where it was.
    player->PlayMusic();
    // Real time is needed here: a load started wrongly by the second request would have finished
    // by then and changed the clip or its position.
    runFramesFor(harness, 0.3);
    EXPECT_EQ(source().clip(), playing);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_GT(source().time(), time);
    EXPECT_FALSE(player->channel().loading());
}

TEST_F(IntroAudioScriptTest, ARequestWhileLoadingStartsNoSecondLoad) {
    player->PlayMusic();
    // The generation changes with each new load, so an equal number after the further requests
    // shows that neither began one.
    const auto generation = player->channel().generation();
    player->PlayMusic();
    player->PlayWinning2();
    EXPECT_EQ(player->channel().generation(), generation);
    EXPECT_EQ(player->runningSequences(), 1u);
    ASSERT_TRUE(playsClip());
    // The jingle asked for during the load is dropped, not queued: what plays in the end is still
    // the intro.
    EXPECT_NE(clipName().find("intro_"), std::string::npos) << clipName();
}

TEST_F(IntroAudioScriptTest, StoppingCancelsAPendingLoad) {
    player->PlayMusic();
    player->StopMusic();
    // Long enough in real time for the stopped decode to finish, so the empty source shows that
    // its result was thrown away and not merely late.
    runFramesFor(harness, 1.5);
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(source().clip(), nullptr) << "the stopped load never reached the channel";

    // A stop then a jingle: only the jingle plays, however the two loads finish.
    player->PlayMusic();
    player->StopMusic();
    player->PlayWinning2();
    ASSERT_TRUE(playsClip());
    EXPECT_NE(clipName().find("wining_2"), std::string::npos) << clipName();
    // The cancelled intro may finish after the jingle, so the name is checked again once it has
    // had time to.
    runFramesFor(harness, 1.0);
    EXPECT_NE(clipName().find("wining_2"), std::string::npos) << clipName();
}

TEST_F(IntroAudioScriptTest, AJingleOverTheThemeStopsItAndNoJingleIsHeard) {
    player->PlayMusic();
    ASSERT_TRUE(playsClip());
    player->PlayWinning1();
    EXPECT_FALSE(source().isPlaying());
    runFramesFor(harness, 1.0);
    EXPECT_FALSE(source().isPlaying());
    // Stopping the source leaves its clip in place; the name shows that the jingle never replaced
    // it.
    EXPECT_NE(clipName().find("intro_"), std::string::npos);

    // From silence the jingle plays.
    player->PlayWinning1();
    ASSERT_TRUE(playsClip());
    EXPECT_NE(clipName().find("wining_1"), std::string::npos) << clipName();
    EXPECT_LT(source().clip()->lengthSeconds(), 6.0);
}

TEST_F(IntroAudioScriptTest, ThePlayScreenStopsTheMenuMusicWhenItStarts) {
    player->PlayMusic();
    ASSERT_TRUE(playsClip());
    Node& node = harness.scene().world().addChild("handlers");
    // The handler is called directly and no frame runs after it, so the music must be silent when
    // the call returns.
    node.addComponent<DefaultPlayFlowHandlers>().onPlayScreenStarted(false, Difficulty::easy());
    EXPECT_FALSE(source().isPlaying());
}

// A player over assets whose menu music is missing or is not audio.
class IntroAudioScriptFaultyAssets : public ::testing::Test {
protected:
    // Builds an engine by hand because the assets folder has to be set in the options before the
    // engine is made. The one frame at the end lets the player start and get its source.
    IntroAudioScript& startPlayer() {
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = folder / "assets";
        std::filesystem::create_directories(options.paths.assetsDir / "Musics");
        engine = std::make_unique<Engine>(options);
        backend = std::make_unique<HeadlessBackend>(*engine);
        bindings = std::make_unique<EngineBindings>(*engine);
        IntroAudioScript& made = IntroAudioScript::createIn(engine->screens().persistent());
        backend->runFor(1.0 / 60.0);
        return made;
    }
    // The folder is made by startPlayer(), so a track can be written only after it.
    void writeTrack(const std::string& name, const std::string& text) {
        std::ofstream(folder / "assets" / "Musics" / (name + ".mp3"), std::ios::binary) << text;
    }
    // Does for this fixture's own backend what runFramesFor() does for a harness: frames in step
    // with the real clock, so that a decode can finish.
    void runFor(double realSeconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            backend->runFor(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Members are destroyed from the last to the first: the bindings and the backend go before the
    // engine they refer to, and the folder goes last.
    testing::TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<HeadlessBackend> backend;
    std::unique_ptr<EngineBindings> bindings;
};

TEST_F(IntroAudioScriptFaultyAssets, AMissingOrBrokenTrackIsLoggedAndLeavesTheChannelFree) {
    testing::LogCapture log;
    IntroAudioScript& player = startPlayer();
    player.PlayWinning1();
    // A missing track is told inside the request, so no frames are needed; a broken one is found
    // only by the background decode, hence the wait further down.
    EXPECT_TRUE(log.contains("Musics/wining_1 is not among the built-in resources"));
    EXPECT_FALSE(player.channel().loading());
    EXPECT_FALSE(player.audioSource()->isPlaying());

    // Garbage where a jingle should be: the decode fails, is logged, and the channel stays free.
    writeTrack("wining_2", "this is not audio");
    player.PlayWinning2();
    runFor(1.0);
    EXPECT_TRUE(log.contains("could not be decoded"));
    EXPECT_FALSE(player.channel().loading());
    EXPECT_FALSE(player.audioSource()->isPlaying());
    EXPECT_EQ(player.audioSource()->clip(), nullptr);
}

}  // namespace
}  // namespace beatfall
