// The play screen's dialogs on the headless harness, with the wallet and records in the harness's real store:
// failures and their resume prices, paying with coins or a video, restart and home, and the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "app/AutoPlayer.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/ImportedSongIds.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "menumusic/IntroAudioScript.h"
#include "play/EndDialogScript.h"
#include "play/rules/PlaySession.h"
#include "play/rules/ReplayFile.h"
#include "screens/PlayScreenLayout.h"
#include "screens/PlayScreenServices.h"
#include "services/LocalGameServicesClient.h"
#include "services/PlaySubmitter.h"
#include "support/ScriptedPrimaryAnalyticsClient.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScriptedSecondaryAnalyticsClient.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

constexpr std::int32_t kSongId = 42;
// A best score is kept per song and msl, so the results test reads it back with this same pair.
constexpr std::int64_t kMsl = 30000;

MusicItem farLevel(std::int32_t id = kSongId) {
    MusicItem level;
    level.id = id;
    level.title = "آهنگ";
    level.beatList = {50000};
    level.endTime = 60000;
    return level;
}

class PlayDialogs : public ::testing::Test {
protected:
    explicit PlayDialogs(std::int32_t videoShare = 101) {
        // Every first failure offers the video, so that the draw does not decide the test.
        ConfigData::saveConfig(R"({"heart60Price":1200,"percentOfShowAddInError":)" + std::to_string(videoShare) + "}");
        MyRewardedAdLoader::install(
            &videos, [this](std::string_view text) { harness.engine().platform().toast(std::string(text)); });
        PlayScreenServices::setGameServices(&games);
        open();
    }

    void open(std::int32_t songId = kSongId) {
        CameraScript::setPlayRequest(PlayRequest{.level = farLevel(songId),
                                                 .leaderboardId = "CgkI4ZqH8vYFEAIQAQ",
                                                 .msl = kMsl,
                                                 .audioClip = AutoPlayer::silentClipFor(farLevel()),
                                                 .difficulty = Difficulty::easy()});
        registerPlayScreen(harness.engine());
        harness.loadScreen(PlayScreenLayout::kScreenName);
        camera = PlayScreenLayout::cameraScriptOf(harness.scene());
        camera->onPlayButtonClick();
        harness.runFor(0.1);
    }

    Node& node(const char* name) {
        Node* found = harness.scene().canvas().find(name);
        if (found == nullptr) throw std::logic_error(std::string("no ") + name + " on the play screen");
        return *found;
    }
    bool shown(const char* name) { return node(name).activeInHierarchy(); }
    void tap(const char* name) {
        harness.tap(harness.screenOfNode(node(name)));
        harness.runFor(0.05);
    }
    void fail() {
        for (int miss = 0; miss < 40 && !camera->isHalted(); ++miss) camera->createAndReleaseNegetiveScore(0, {0, -5});
        ASSERT_TRUE(shown("errorDialog"));
        harness.runFor(0.7);  // the buttons come 0.6 s after the dialog
    }
    void resumeWithCoins() {
        tap("resumeButtonpanel");
        ASSERT_TRUE(harness.runUntil([&] { return !camera->isHalted(); }, 5)) << "the count-down resumes the play";
    }
    std::string priceShown() { return node("errorHeartCountText").label->text; }
    void holdCoins(std::int32_t coins) { harness.context().store().setInt("PREF_COIN_COUNT", coins); }

    // A play with a score, ended into the results, counted up.
    EndDialogScript& endWithResults(std::int32_t score) {
        camera->session().finishStep(1);
        camera->session().score().increaseScore(score);
        camera->endOfPlayFlow->onEndGame();
        auto* results = node("endDialogHolder").getComponent<EndDialogScript>();
        EXPECT_TRUE(harness.runUntil([&] { return results->isCountUpFinished(); }, 3));
        return *results;
    }

    ScriptedRewardedVideoService videos;
    testing::ScreenHarness harness;
    LocalGameServicesClient games{harness.context().store(), harness.engine().mainThread()};
    CameraScript* camera = nullptr;
};

TEST_F(PlayDialogs, EachFailureDoublesThePriceUntilTheFourthOffersNoResume) {
    holdCoins(1000);
    const char* prices[] = {"-40", "-80", "-160"};
    for (const char* price : prices) {
        fail();
        EXPECT_TRUE(shown("bottunPanel"));
        EXPECT_TRUE(shown("resumeButtonpanel"));
        EXPECT_EQ(priceShown(), PersianDigits::of(price));
        resumeWithCoins();
        EXPECT_FALSE(shown("dialogsCanvas"));
    }
    EXPECT_EQ(HeartUtils::getCoinCount(), 1000 - 280);
    fail();
    EXPECT_FALSE(shown("resumeButtonpanel"));
    EXPECT_FALSE(shown("videoResumeButtonpanel"));
    EXPECT_TRUE(shown("EndGame"));
}

// Each coin resume reaches the analytics as every coin spend does: the spend event with its currency, the price and
// what it bought, then "currency_coin" with the price spent.
TEST_F(PlayDialogs, ACoinResumeIsReportedAsACoinSpendWithItsPrice) {
    ScriptedPrimaryAnalyticsClient primary;
    ScriptedSecondaryAnalyticsClient secondary;
    // The last argument runs each task at once on the calling thread, so an event is recorded by
    // the time the tap returns and the test need not wait for a worker.
    AnalyticsHelper::getInstance().start(&primary, &secondary, [](std::function<void()> task) { task(); });
    ASSERT_TRUE(primary.completeAvailabilityCheck());
    // Enough for both resumes, 40 and then 80.
    holdCoins(500);
    for (int failure = 0; failure < 2; ++failure) {
        fail();
        resumeWithCoins();
    }
    using Parameter = PrimaryAnalyticsClient::StandardParameter;
    // Builds the expected spend event for a price, so the two failures differ only in that number.
    auto spend = [](std::int64_t price) {
        return ScriptedPrimaryAnalyticsClient::LoggedEvent{PrimaryAnalyticsClient::StandardEvent::SpendVirtualCurrency,
                                                           {{Parameter::VirtualCurrencyName, std::string("Coin")},
                                                            {Parameter::Value, price},
                                                            {Parameter::ItemName, std::string("ResuemInError")}}};
    };
    auto coinEvent = [](std::int64_t price) {
        return ScriptedPrimaryAnalyticsClient::LoggedEvent{"currency_coin", {{"spend", price}}};
    };
    // Compares the whole list in order, so an extra, missing or swapped event fails as well as a
    // wrong price.
    EXPECT_EQ(primary.events(), (std::vector<ScriptedPrimaryAnalyticsClient::LoggedEvent>{spend(40), coinEvent(40),
                                                                                          spend(80), coinEvent(80)}));
    // Two events for each of the two resumes.
    EXPECT_EQ(secondary.events().size(), 4U);
}

TEST_F(PlayDialogs, TooFewCoinsOpenTheStoresCoinsAndKeepTheCoins) {
    holdCoins(39);
    fail();
    tap("resumeButtonpanel");
    EXPECT_EQ(HeartUtils::getCoinCount(), 39);
    EXPECT_TRUE(shown("coinsMainPanel"));
    EXPECT_TRUE(shown("errorDialog")) << "the failure dialog stays under the store";
    EXPECT_TRUE(camera->isHalted());
    // The back key closes the store before anything else, and the failure dialog is there again.
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(shown("bacground"));
    EXPECT_TRUE(shown("errorDialog"));
    EXPECT_TRUE(shown("resumeButtonpanel"));
    EXPECT_TRUE(camera->isHalted());
}

TEST_F(PlayDialogs, AVideoResumesTheFirstFailureAndTheSecondCosts80WithoutAVideo) {
    holdCoins(0);
    fail();
    ASSERT_TRUE(shown("videoResumeButtonpanel"));
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    tap("videoResumeButtonpanel");
    EXPECT_TRUE(shown("videoResumeButtonpanel/loadingOfErrorDialogVideoBtn"));
    ASSERT_TRUE(videos.closes().releaseNext());
    // A second answer of the same request pays nothing.
    videos.closes().releaseAll();
    ASSERT_TRUE(harness.runUntil([&] { return !camera->isHalted(); }, 5));
    EXPECT_EQ(camera->session().allowance().numOfNegetives(), 0);

    fail();
    EXPECT_EQ(priceShown(), PersianDigits::of("-80"));
    EXPECT_FALSE(shown("videoResumeButtonpanel"));
    EXPECT_EQ(videos.requests().size(), 1U);
}

TEST_F(PlayDialogs, AVideoClosedEarlyOrMissingLeavesTheDialogStanding) {
    fail();
    videos.scriptOutcome(RewardedVideoOutcome::ClosedEarly);
    tap("videoResumeButtonpanel");
    videos.closes().releaseAll();
    EXPECT_TRUE(shown("errorDialog"));
    EXPECT_TRUE(shown("videoResumeButtonpanel/Caption"));
    EXPECT_FALSE(shown("videoResumeButtonpanel/loadingOfErrorDialogVideoBtn"));

    tap("videoResumeButtonpanel");  // nothing scripted: no video is ready
    EXPECT_EQ(harness.engine().platform().toastText(), "لطفا دوباره تلاش کنید");
    EXPECT_TRUE(shown("errorDialog"));
    EXPECT_TRUE(camera->isHalted());
}

TEST_F(PlayDialogs, ARestartSpendsOneHeartOnceAndReopensThePlay) {
    HeartUtils::increaseHeart(3);
    // A new screen's camera may well sit where the old one was freed: nodes are told apart by their ids.
    const std::uint64_t before = camera->node().id();
    harness.pressBack();
    harness.runFor(0.05);
    ASSERT_TRUE(shown("pauseDialog"));
    EXPECT_TRUE(shown("walletBar"));
    EXPECT_EQ(node("walletBar/Hearts/Count").label->text, "۳") << "in Persian digits, as the store shows them";
    Node& restart = node("pauseDialog/Restart");
    harness.tap(harness.screenOfNode(restart));
    harness.tap(harness.screenOfNode(restart));
    harness.runFor(0.5);
    EXPECT_EQ(HeartUtils::getHeartCount(), 2);
    CameraScript* reopened = PlayScreenLayout::cameraScriptOf(harness.scene());
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(reopened->node().id(), before);
    EXPECT_FALSE(reopened->hasStarted());
    EXPECT_EQ(reopened->numOfFailResumeHeart(), 20) << "a restart starts from the first price again";
}

TEST_F(PlayDialogs, ARestartWithoutAHeartOpensTheStoresHeartsAndComesBackToThePause) {
    const std::uint64_t before = camera->node().id();
    harness.pressBack();
    harness.runFor(0.05);
    tap("pauseDialog/Restart");
    EXPECT_EQ(HeartUtils::getHeartCount(), 0);
    EXPECT_TRUE(shown("heartMainPanel"));
    ASSERT_EQ(PlayScreenLayout::cameraScriptOf(harness.scene()), camera);
    EXPECT_EQ(camera->node().id(), before) << "the same play screen";
    tap("backItem");
    EXPECT_TRUE(shown("pauseDialog"));
    tap("pauseDialog/Resume");
    EXPECT_FALSE(shown("pauseDialog"));
    ASSERT_TRUE(harness.runUntil([&] { return !camera->isHalted(); }, 5));
}

// The on-screen pause button pauses as the back key does, by touch and by the focus ring; the pause dialog shows the
// error counter as the play does.
TEST_F(PlayDialogs, ThePauseButtonPausesByTouchAndByKeysAndTheDialogShowsTheErrors) {
    camera->createAndReleaseNegetiveScore(0, {0, -5});
    camera->createAndReleaseNegetiveScore(0, {0, -5});
    tap("pauseButton");
    ASSERT_TRUE(shown("pauseDialog"));
    EXPECT_TRUE(camera->isHalted());
    EXPECT_TRUE(shown("pauseDialog/negetiveCountScriptInPaues"));
    EXPECT_EQ(node("pauseDialog/negetiveCountScriptInPaues/errorCountText").label->text +
                  node("pauseDialog/negetiveCountScriptInPaues/errorMaxCountText").label->text,
              PersianDigits::of("2/3"));
    tap("pauseDialog/Resume");
    ASSERT_TRUE(harness.runUntil([&] { return !camera->isHalted(); }, 5));

    harness.pressKeys({"Tab"});
    harness.runFor(0.05);
    harness.pressKeys({"Return"});
    harness.runFor(0.05);
    EXPECT_TRUE(shown("pauseDialog")) << "the focus ring reaches the pause button";
}

// In chart-recording mode a pause writes the hit times recorded so far to the log, as one line.
TEST_F(PlayDialogs, PausingWhileRecordingAChartLogsTheRecordedHitTimes) {
    testing::LogCapture log;
    camera->isTesting = true;
    camera->selectedCircles = {1200, 3450};
    tap("pauseButton");
    ASSERT_TRUE(shown("pauseDialog"));
    EXPECT_TRUE(log.contains("1200,3450,"));
}

// Feeds the session directly instead of playing notes, then ends the play through a failure. The
// results are then triggered twice and the gift collected twice, and each may count only once.
TEST_F(PlayDialogs, TheResultsSettleOnceCountUpAndPayTheGiftOnce) {
    camera->session().finishStep(1);  // the first rung: one more star than nothing
    camera->session().score().increaseScore(120);
    const std::int32_t level = camera->session().getLevelCount();
    // Stops here if the step and score earned no level, since the gift checks below would then
    // fail for a less obvious reason.
    ASSERT_GT(level, 0);
    fail();
    tap("EndGame");
    ASSERT_TRUE(shown("endDialog"));
    EXPECT_FALSE(shown("errorDialog"));
    EXPECT_EQ(node("endDialog/title").label->text, "آهنگ");
    EXPECT_TRUE(shown("endDialog/moreDetailsButton"));
    // The script sits on the holder, not on the dialog node that it shows.
    auto* results = node("endDialogHolder").getComponent<EndDialogScript>();
    // The score label counts up over time, so its final text can be read only after this.
    ASSERT_TRUE(harness.runUntil([&] { return results->isCountUpFinished(); }, 3));
    EXPECT_EQ(node("endDialog/levelScore").label->text, "۱۲۰");
    EXPECT_TRUE(shown("endDialog/giftPanel"));
    // The expected amount comes from the settlement, so the test does not depend on how large a
    // gift is.
    EXPECT_EQ(node("endDialog/giftPanel/giftPanel_getPanel/giftAmount").label->text,
              "+" + PersianDigits::of(results->settlement().result().rewardedCoin))
        << "the gift's button says what it holds";
    // Shown again (the end button of the starter circle, say): nothing is settled twice.
    camera->endOfPlayFlow->onEndGame();
    // A second settlement would have added the score again and made this 240.
    EXPECT_EQ(DBUtils::getTrustedScore(), 120);
    EXPECT_EQ(DBUtils::getMusicBest(kSongId, kMsl), 120);

    // Taken after the settlement and before collecting, so the difference is the gift alone.
    const std::int32_t coins = HeartUtils::getCoinCount();
    Node& collect = node("endDialog/giftPanel/giftPanel_getPanel");
    harness.tap(harness.screenOfNode(collect));
    harness.runFor(0.05);
    // The second collection goes straight to the handler, so the guard against paying twice has to
    // be in the script and not only in a hidden button.
    results->onGetRewardClick();
    EXPECT_EQ(HeartUtils::getCoinCount(), coins + results->settlement().result().rewardedCoin);
    EXPECT_TRUE(shown("endDialog/giftPanel/giftPanel_rewardPanel"));
    // The reward panel stays for a while before the second page follows; this waits it out.
    harness.runFor(2.6);
    EXPECT_TRUE(shown("endDialog/secondLevelDataPanel"));
    EXPECT_EQ(node("endDialog/secondLevelDataPanel/bestOfMe").label->text, "۱۲۰");
}

// The leaderboard button reports the play's best before the board shows: the board never opens without the score
// just settled, and the best the dialog shows is read back from it.
TEST_F(PlayDialogs, TheLeaderboardButtonReportsTheNewBestBeforeTheBoardShows) {
    LeaderboardScore shownBest;
    std::string shownBoard;
    games.setShowBoard([&](const std::string& board) {
        shownBoard = board;
        shownBest = games.best(board);
    });
    endWithResults(120);
    tap("endDialog/moreDetailsButton");
    ASSERT_TRUE(harness.runUntil([&] { return !shownBoard.empty(); }, 2));
    EXPECT_EQ(shownBoard, "CgkI4ZqH8vYFEAIQAQ");
    EXPECT_EQ(shownBest, (LeaderboardScore{.valid = true, .value = 120}));
    harness.runFor(0.1);
    EXPECT_TRUE(shown("endDialog/moreDetailsButton"));
    EXPECT_FALSE(shown("endDialog/wating"));
}

// The results play their winning fanfare on the menu music player: the first one for the first rung.
// A new best goes to the online board with its replay; a song the player imported is on no server's catalogue, so
// it is not sent.
TEST_F(PlayDialogs, ANewBestIsSubmittedOnlineExceptForAnImportedSong) {
    struct RecordingSubmitter : PlaySubmitter {
        std::vector<std::int64_t> levels;
        void submitPlay(std::int64_t levelId, std::string) override { levels.push_back(levelId); }
    } submitter;
    PlayScreenServices::setPlaySubmitter(&submitter);
    open();
    endWithResults(120);
    EXPECT_EQ(submitter.levels, std::vector<std::int64_t>{kSongId});

    open(ImportedSongIds::kFirst + 7);
    endWithResults(120);
    EXPECT_EQ(submitter.levels, std::vector<std::int64_t>{kSongId}) << "the imported song stays off the board";
    PlayScreenServices::setPlaySubmitter(nullptr);
}

// A song's best play keeps its replay in the data folder; a lower score leaves the older best's where it is, and a
// higher one replaces it.
TEST_F(PlayDialogs, ANewBestKeepsItsReplayInTheDataFolderAndALowerScoreDoesNot) {
    const std::filesystem::path file = harness.engine().paths().dataDir / "replays" / (std::to_string(kSongId) + ".replay");
    const auto bytesOf = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    endWithResults(120);
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(ReplayFile::read(bytesOf()).levelId, kSongId);

    const std::string olderBest = "the older best's replay";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << olderBest;
    open();
    endWithResults(50);
    EXPECT_EQ(bytesOf(), std::vector<std::uint8_t>(olderBest.begin(), olderBest.end()));

    open();
    endWithResults(200);
    EXPECT_EQ(ReplayFile::read(bytesOf()).levelId, kSongId) << "the new best replaces the older best's";
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PlayDialogs, TheResultsPlayTheirFanfare) {
    IntroAudioScript& music = IntroAudioScript::createIn(harness.engine().screens().persistent());
    harness.runFor(0.05);
    endWithResults(120);
    ASSERT_TRUE(harness.runUntilInRealTime(
        [&] { return music.audioSource()->isPlaying() && music.audioSource()->clip() != nullptr; }, 30));
    EXPECT_NE(music.audioSource()->clip()->name().find("wining_1"), std::string::npos);
}

}  // namespace
}  // namespace beatfall
