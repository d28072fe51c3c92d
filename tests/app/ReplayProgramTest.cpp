// `autoplay --record FILE` writes the replay of an automatic play; `replay FILE` judges it again on the play's rules
// alone and must print the play's own fields of autoplay's line, for every player and difficulty.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "economy/rules/ProgressKeys.h"
#include "engine/storage/PreferenceStore.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::GameRun;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Beats close together, doubles, holds and colour changes over three seconds: enough for lanes drawn after a
// palette's shuffle, holds that tick, misses and a failure.
constexpr const char* kChart =
    "0.5\tS\n1.0\tS\n1.5\tS\n2.0\tS\n"
    "2.2\tB\n2.4\tB\n2.5\tBB\n2.7\tC\n2.8\tA\n3.4\tA\n3.5\tB\n3.6\tB\n3.7\tC\n3.8\tBB\n4.0\tB\n4.1\tB\n4.2\tC\n"
    "4.3\tAA\n4.9\tAA\n5.0\tB\n5.1\tB\n5.2\tC\n5.3\tB\n5.5\tBB\n5.6\tC\n5.7\tB\n";

// `autoplay ARGUMENTS --record` on the chart, then `replay` of what it recorded: the play's fields must agree.
// Returns autoplay's line.
nlohmann::json expectRecordedPlayJudgedAlike(const testing::TempDir& folder, const std::string& arguments) {
    const std::string level = " --level " + quoted(folder / "chart.txt");
    const std::string dataDir = " --data-dir " + quoted(folder / "data");
    const GameRun played = testing::runGameProgram(
        folder.path(), "autoplay " + arguments + level + " --record " + quoted(folder / "play.bfr") + dataDir);
    EXPECT_EQ(played.status, 0) << played.err;
    const GameRun judged =
        testing::runGameProgram(folder.path(), "replay " + quoted(folder / "play.bfr") + level + dataDir);
    EXPECT_EQ(judged.status, 0) << judged.err;
    if (played.status != 0 || judged.status != 0) return {};

    const nlohmann::json autoplay = nlohmann::json::parse(played.out);
    const nlohmann::json replay = nlohmann::json::parse(judged.out);
    for (const char* field : {"score", "rewardLevel", "errors", "misses", "stepsPlayed", "failed", "resumes"}) {
        EXPECT_EQ(replay.at(field), autoplay.at(field)) << field << "\nautoplay " << played.out << "replay   "
                                                        << judged.out;
    }
    EXPECT_FALSE(replay.contains("coins"));
    return autoplay;
}

class ReplayProgram : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(ReplayProgram, JudgesARecordedPlayToAutoplaysResult) {
    const auto& [player, difficulty] = GetParam();
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    expectRecordedPlayJudgedAlike(folder,
                                  "--steps 3 --player " + player + " --difficulty " + std::to_string(difficulty));
}

INSTANTIATE_TEST_SUITE_P(PlayersAndDifficulties, ReplayProgram,
                         ::testing::Combine(::testing::Values("perfect", "none", "random:5"),
                                            ::testing::Values(1, 2, 3)));

// A failure resumed with coins or a video: the dialog and the count-down stand while the song does not move (the
// circles' swells run out, the fingers lift unrecorded), the view is cleared where the halted frame left each
// circle, and the count-in circle shows again as the song goes on. Three resumes, then the play ends.
class ResumedPlayReplay : public ::testing::TestWithParam<std::tuple<std::string, int, std::string>> {};

TEST_P(ResumedPlayReplay, JudgesToAutoplaysResult) {
    const auto& [player, difficulty, onFail] = GetParam();
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    PreferenceStore(folder / "data").setInt(ProgressKeys::kCoins, 100000);
    const std::string play = "--steps 3 --player " + player + " --difficulty " + std::to_string(difficulty);
    const nlohmann::json line = expectRecordedPlayJudgedAlike(folder, play + " --on-fail " + onFail);
    EXPECT_GT(line.value("resumes", 0), 0) << "the play was resumed";
}

INSTANTIATE_TEST_SUITE_P(PlayersDifficultiesAndResumes, ResumedPlayReplay,
                         ::testing::Values(std::tuple{"random:5", 1, "coins"}, std::tuple{"random:5", 3, "coins"},
                                           std::tuple{"random:3", 1, "coins"}, std::tuple{"random:3", 3, "coins"},
                                           std::tuple{"random:3", 3, "video"}));

// Fast play (easy only, from the wallet) runs step 1's song through in a few seconds of its audio, with game time
// twenty times faster, and absorbs its errors; from step 2 on the play is a plain one.
class FastPlayReplay : public ::testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(FastPlayReplay, JudgesToAutoplaysResult) {
    const auto& [player, steps] = GetParam();
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    PreferenceStore(folder / "data").setInt("PREF_FAST_BOOSTER_COUNT", 1);
    expectRecordedPlayJudgedAlike(folder, "--steps " + std::to_string(steps) + " --booster fast --player " + player);
    EXPECT_EQ(PreferenceStore(folder / "data").getInt("PREF_FAST_BOOSTER_COUNT", -1), 0) << "the booster was spent";
}

// One step ends in fast play's own wait; in two, the errors of step 2 count again (a failure there ends the play).
INSTANTIATE_TEST_SUITE_P(PlayersAndSteps, FastPlayReplay,
                         ::testing::Values(std::tuple{"perfect", 1}, std::tuple{"perfect", 2}, std::tuple{"none", 2},
                                           std::tuple{"random:5", 2}));

TEST(FastPlayReplay, ABoosterTheWalletLacksIsRefusedBeforeThePlay) {
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    const GameRun played = testing::runGameProgram(
        folder.path(), "autoplay --booster fast --level " + quoted(folder / "chart.txt") + " --data-dir " +
                           quoted(folder / "data"));
    EXPECT_EQ(played.status, 1);
    EXPECT_TRUE(played.out.empty()) << played.out;
    EXPECT_NE(played.err.find("--booster fast: the wallet holds no fast booster"), std::string::npos) << played.err;
}

TEST(ReplayProgramRefusal, AReplayOfAnotherLevelIsRefusedWithTheReason) {
    testing::TempDir folder;
    testing::writeFile(folder / "chart.txt", kChart);
    testing::writeFile(folder / "other.txt", "1.0\tB\n1.5\tB\n");
    const std::string dataDir = " --data-dir " + quoted(folder / "data");
    const GameRun played = testing::runGameProgram(
        folder.path(), "autoplay --steps 1 --level " + quoted(folder / "chart.txt") + " --record " +
                           quoted(folder / "play.bfr") + dataDir);
    ASSERT_EQ(played.status, 0) << played.err;
    const GameRun judged = testing::runGameProgram(
        folder.path(), "replay " + quoted(folder / "play.bfr") + " --level " + quoted(folder / "other.txt") + dataDir);
    EXPECT_EQ(judged.status, 1);
    EXPECT_TRUE(judged.out.empty()) << judged.out;
    EXPECT_NE(judged.err.find("another level"), std::string::npos) << judged.err;
}

}  // namespace
}  // namespace beatfall
