// Watching a replay on the real play screen: a play recorded by a player that is not a person is watched on a fresh
// game, headless, and must be the very play the rules' judge computes, frame by frame and at its end; and nothing
// of the watch counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "PlayScreenRun.h"
#include "app/FailureChoice.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/ReplayWatch.h"
#include "play/EndDialogScript.h"
#include "play/rules/BestReplays.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlaySession.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "screens/PlayOpening.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ReplayWatching.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

// Beats close together, doubles, holds and colour changes: lanes drawn after a palette's shuffle, holds that tick,
// misses and failures.
constexpr const char* kChart =
    "0.5\tS\n1.0\tS\n1.5\tS\n2.0\tS\n"
    "2.2\tB\n2.4\tB\n2.5\tBB\n2.7\tC\n2.8\tA\n3.4\tA\n3.5\tB\n3.6\tB\n3.7\tC\n3.8\tBB\n4.0\tB\n4.1\tB\n4.2\tC\n"
    "4.3\tAA\n4.9\tAA\n5.0\tB\n5.1\tB\n5.2\tC\n5.3\tB\n5.5\tBB\n5.6\tC\n5.7\tB\n";

MusicItem chartLevel() {
    TempDir folder;
    writeFile(folder / "chart.txt", kChart);
    MusicItem level = PlayOpening::levelFromFile(folder / "chart.txt");
    level.id = 7;
    return level;
}

struct Recorded {
    Replay replay;
    AutoPlayResult autoplay;
};

Recorded recordPlay(const MusicItem& level, const std::string& player, int difficulty, FailureChoice onFail) {
    // Coins enough for every resume the player takes.
    PlayScreenRun run(level, difficulty, false, player, 3, HeadlessBackend::kDefaultStep,
                      [](ScreenHarness&) { HeartUtils::increaseCoin(100000, false); });
    run.player->followThrough(onFail);
    EXPECT_TRUE(run.playToTheEnd(120));
    return {run.player->replay(), run.player->result()};
}

// One frame of the watched play, as it stood after the frame.
struct Moment {
    std::int32_t step;
    double clockMs;
    std::int64_t score;
    bool moving;
};

// The replay as far as a frame whose clock read `clockMs`, ended there: the judge then stops in the next frame,
// before anything of it scores, with what that frame left.
Replay endedAfter(const Replay& replay, std::int32_t step, double clockMs) {
    Replay cut = replay;
    const auto endMicros = static_cast<std::int64_t>(clockMs * 1000.0) + 1;
    std::erase_if(cut.events, [&](const Replay::Event& event) {
        return event.step > step || (event.step == step && event.atMicros >= endMicros);
    });
    cut.events.push_back({endMicros, Replay::EventKind::Choice, static_cast<std::uint8_t>(Replay::ChoiceKind::EndGame),
                          static_cast<std::uint16_t>(step)});
    return cut;
}

// No event lies about the moment: the frame that follows it takes nothing before the end.
bool quietAround(const Replay& replay, std::int32_t step, double clockMs) {
    return std::none_of(replay.events.begin(), replay.events.end(), [&](const Replay::Event& event) {
        const double at = static_cast<double>(event.atMicros) / 1000.0;
        return event.step == step && at > clockMs - 0.01 && at < clockMs + 0.01;
    });
}

class WatchedPlay {
public:
    // Another game's random source than the recording's: the lanes come from the replay's.
    WatchedPlay(const MusicItem& level, const Replay& replay) : harness(77, ReplayWatch::frameStepOf(replay)) {
        coinsBefore = HeartUtils::getCoinCount();
        heartsBefore = HeartUtils::getHeartCount();
        registerPlayScreen(harness.engine());
        PlayRequest song{.level = level, .msl = 30000, .audioClip = AutoPlayer::silentClipFor(level)};
        refusal = ReplayWatching::watch(harness.engine(), song, ReplayFile::write(replay));
        if (!refusal.empty()) return;
        harness.runUntil([&] { return harness.engine().screens().current() != nullptr; }, 5);
        camera = PlayScreenLayout::cameraScriptOf(harness.scene());
        if (Node* node = harness.scene().world().find(ReplayWatch::kNodeName)) watch = node->getComponent<ReplayWatch>();
    }

    // Frame by frame to the watch's end, each frame's figures kept.
    bool watchToTheEnd(double maxSeconds) {
        return harness.runUntil(
            [&] {
                moments.push_back({camera->currentStep(), camera->audioSource->time() * 1000.0, camera->session().scoreNum(),
                                   camera->hasStarted() && !camera->isHalted() && !camera->hasLevelEnded()});
                return watch->isOver();
            },
            maxSeconds);
    }

    ScreenHarness harness;
    std::string refusal;
    CameraScript* camera = nullptr;
    ReplayWatch* watch = nullptr;
    std::vector<Moment> moments;
    std::int32_t coinsBefore = 0;
    std::int32_t heartsBefore = 0;
};

class ReplayWatchPlay : public ::testing::TestWithParam<std::tuple<std::string, int, FailureChoice>> {};

TEST_P(ReplayWatchPlay, IsThePlayTheJudgeComputesAtEveryMomentAndAtItsEnd) {
    const auto& [player, difficulty, onFail] = GetParam();
    const MusicItem level = chartLevel();
    const Recorded recorded = recordPlay(level, player, difficulty, onFail);
    ASSERT_FALSE(recorded.replay.events.empty());
    WatchedPlay watched(level, recorded.replay);
    ASSERT_EQ(watched.refusal, "");
    ASSERT_NE(watched.watch, nullptr);
    ASSERT_TRUE(watched.watchToTheEnd(120));

    const PlayOutcome judged = ReplayJudge::judge(level, recorded.replay);
    const PlaySession& session = watched.camera->session();
    EXPECT_EQ(session.scoreNum(), judged.score);
    EXPECT_EQ(session.getLevelCount(), judged.rewardLevel);
    EXPECT_EQ(session.allowance().numOfNegetives(), judged.errors);
    EXPECT_EQ(watched.camera->missReportCount(), judged.misses);
    EXPECT_EQ(watched.camera->failureCount() > 0, judged.failed);
    EXPECT_EQ(judged.score, recorded.autoplay.score) << "autoplay's line";
    EXPECT_EQ(judged.misses, recorded.autoplay.misses) << "autoplay's line";

    // Moments spread over the play, where the song moves and no event falls at the frame's reading.
    std::vector<const Moment*> moving;
    for (const Moment& moment : watched.moments) {
        if (moment.moving && quietAround(recorded.replay, moment.step, moment.clockMs)) moving.push_back(&moment);
    }
    ASSERT_GE(moving.size(), 6U);
    for (std::size_t i = 1; i <= 5; ++i) {
        const Moment& moment = *moving[moving.size() * i / 6];
        const PlayOutcome sofar = ReplayJudge::judge(level, endedAfter(recorded.replay, moment.step, moment.clockMs));
        EXPECT_EQ(moment.score, sofar.score) << "step " << moment.step << " at " << moment.clockMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayersAndDifficulties, ReplayWatchPlay,
                         ::testing::Values(std::make_tuple("perfect", 2, FailureChoice::End),
                                           std::make_tuple("random:5", 1, FailureChoice::End),
                                           std::make_tuple("random:5", 3, FailureChoice::End),
                                           std::make_tuple("none", 2, FailureChoice::Coins),
                                           std::make_tuple("random:5", 1, FailureChoice::Coins),
                                           std::make_tuple("random:5", 3, FailureChoice::Coins),
                                           std::make_tuple("random:5", 2, FailureChoice::Video)));

TEST(ReplayWatch, CountsForNothingAndShowsItsResultsWithoutAGift) {
    const MusicItem level = chartLevel();
    const Recorded recorded = recordPlay(level, "perfect", 2, FailureChoice::End);
    WatchedPlay watched(level, recorded.replay);
    ASSERT_TRUE(watched.watchToTheEnd(120));
    watched.harness.runFor(5);

    Node* results = watched.harness.scene().canvas().find("endDialog");
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->activeInHierarchy()) << "the watch ends on its results";
    EXPECT_FALSE(results->find("giftPanel")->activeInHierarchy()) << "no gift for a watch";
    EXPECT_FALSE(results->find("restBtn")->activeInHierarchy());
    EXPECT_EQ(HeartUtils::getCoinCount(), watched.coinsBefore);
    EXPECT_EQ(HeartUtils::getHeartCount(), watched.heartsBefore);
    EXPECT_EQ(DBUtils::getMusicBest(level.id, 30000), 0) << "a watch sets no best";
    EXPECT_FALSE(BestReplays::isKept(watched.harness.engine().paths().dataDir, level.id));
    EXPECT_GT(watched.camera->session().scoreNum(), 0);
}

// The pause button halts a watch as it halts a play, and the pause dialog's resume goes on through its count-down:
// the watch goes on where it stood and still comes to the judge's figures.
TEST(ReplayWatch, APausedWatchGoesOnWhereItStood) {
    const MusicItem level = chartLevel();
    const Recorded recorded = recordPlay(level, "random:5", 2, FailureChoice::End);
    WatchedPlay watched(level, recorded.replay);
    ASSERT_NE(watched.watch, nullptr);
    ASSERT_TRUE(watched.harness.runUntil([&] { return watched.camera->readClock() > 1500; }, 10));
    Node* pause = watched.harness.scene().canvas().find(PlayScreenLayout::kPauseButtonName);
    ASSERT_NE(pause, nullptr);
    watched.harness.tap(watched.harness.screenOfNode(*pause));
    watched.harness.runFor(0.2);
    ASSERT_TRUE(watched.camera->isHalted());
    const std::int32_t stood = watched.camera->readClock();
    watched.harness.runFor(2);
    EXPECT_EQ(watched.camera->readClock(), stood) << "the song stands while paused";
    ASSERT_NE(watched.camera->pauseFlow, nullptr);
    EXPECT_TRUE(watched.camera->pauseFlow->isPauseDialogShown());
    watched.camera->onResumeClick();
    ASSERT_TRUE(watched.watchToTheEnd(120));
    const PlayOutcome judged = ReplayJudge::judge(level, recorded.replay);
    EXPECT_EQ(watched.camera->session().scoreNum(), judged.score);
    EXPECT_EQ(watched.camera->missReportCount(), judged.misses);
}

// A played song's best is kept with its replay, and its results offer to watch it: the watch opens on the play
// screen and comes to the play's own score.
TEST(ReplayWatch, TheResultsOfABestPlayOfferItsReplayToWatch) {
    const MusicItem level = chartLevel();
    PlayScreenRun run(level, 2, false, "perfect", 3);
    run.player->followThrough(FailureChoice::End);
    ASSERT_TRUE(run.playToTheEnd(120));
    const std::int64_t played = run.player->result().score;
    Node* button = nullptr;
    ASSERT_TRUE(run.harness.runUntil(
        [&] {
            Node* results = run.harness.scene().canvas().find("endDialog");
            button = results != nullptr ? results->find("watchBestButton") : nullptr;
            return button != nullptr && button->activeInHierarchy();
        },
        30));
    run.harness.tap(run.harness.screenOfNode(*button));
    ReplayWatch* watch = nullptr;
    ASSERT_TRUE(run.harness.runUntil(
        [&] {
            Scene* current = run.harness.engine().screens().current();
            Node* node = current != nullptr ? current->world().find(ReplayWatch::kNodeName) : nullptr;
            watch = node != nullptr ? node->getComponent<ReplayWatch>() : nullptr;
            return watch != nullptr;
        },
        10));
    CameraScript* camera = PlayScreenLayout::cameraScriptOf(run.harness.scene());
    ASSERT_TRUE(run.harness.runUntil([&] { return watch->isOver(); }, 120));
    EXPECT_EQ(camera->session().scoreNum(), played);
    EXPECT_NE(run.harness.scene().canvas().find(PlayScreenLayout::kWatchingMarkName), nullptr);
}

// The pause dialog's restart, in a watch, watches again from the start and takes no heart.
TEST(ReplayWatch, ARestartedWatchStartsAgainForNothing) {
    const MusicItem level = chartLevel();
    const Recorded recorded = recordPlay(level, "perfect", 2, FailureChoice::End);
    WatchedPlay watched(level, recorded.replay);
    ASSERT_TRUE(watched.harness.runUntil([&] { return watched.camera->readClock() > 1000; }, 10));
    watched.camera->pauseFlow->onPauseRequested();
    watched.harness.runFor(0.5);
    Node* restart = watched.harness.scene().canvas().find("Restart");
    ASSERT_NE(restart, nullptr);
    watched.harness.tap(watched.harness.screenOfNode(*restart));
    ASSERT_TRUE(watched.harness.runUntil(
        [&] {
            CameraScript* camera = PlayScreenLayout::cameraScriptOf(watched.harness.scene());
            return camera != nullptr && camera->readClock() < 500;
        },
        10));
    EXPECT_NE(watched.harness.scene().world().find(ReplayWatch::kNodeName), nullptr) << "a watch again";
    EXPECT_EQ(HeartUtils::getHeartCount(), watched.heartsBefore);
}

TEST(ReplayWatch, ARefusedReplayOpensNothingAndSaysWhy) {
    const MusicItem level = chartLevel();
    const Recorded recorded = recordPlay(level, "perfect", 2, FailureChoice::End);
    MusicItem other = level;
    other.beatList.push_back(other.beatList.back() + 100);
    ScreenHarness harness;
    registerPlayScreen(harness.engine());
    const PlayRequest song{.level = other, .msl = 30000, .audioClip = AutoPlayer::silentClipFor(other)};
    std::vector<std::uint8_t> damaged = ReplayFile::write(recorded.replay);
    damaged[damaged.size() / 2] ^= 0x40;
    for (const auto& [bytes, reason] : {std::make_pair(ReplayFile::write(recorded.replay), "another level"),
                                        std::make_pair(damaged, "checksum")}) {
        const std::string why = ReplayWatching::watch(harness.engine(), song, bytes);
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_EQ(harness.engine().platform().toastText(), ReplayWatching::kRefusedText);
    }
    harness.runFor(1);
    Scene* current = harness.engine().screens().current();
    EXPECT_TRUE(current == nullptr || PlayScreenLayout::cameraScriptOf(*current) == nullptr) << "no play screen opened";
}

}  // namespace
}  // namespace beatfall::testing
