// `beatfall autoplay` played through as a player plays: the failure dialog's choices, the results and what they
// leave in the data folder, read back by the game program's own run and by the game's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "economy/rules/DBUtils.h"
#include "economy/rules/ProgressKeys.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/EngineBindings.h"
#include "screens/PlayOpening.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

using Json = nlohmann::json;

// Thirty circles 400 ms apart: a player who touches nothing fails again and again, with circles left after each
// resume.
std::string longLevel() {
    Json level = {{"id", 91}, {"title", "fixture"}, {"endTime", 14000}};
    for (int beat = 0; beat < 30; ++beat) level["beatList"].push_back(1000 + 400 * beat);
    return level.dump();
}

class AutoplayFlow : public ::testing::Test {
protected:
    std::filesystem::path data() const { return folder / "data"; }
    std::string quoted(const std::filesystem::path& path) const { return "'" + path.string() + "'"; }

    // The one JSON line autoplay printed; the run must have finished.
    Json autoplay(const std::string& arguments) {
        run = runGameProgram(folder.path(), "autoplay " + arguments + " --data-dir " + quoted(data()));
        EXPECT_EQ(run.status, 0) << run.err;
        return Json::parse(run.out, nullptr, false);
    }
    Json autoplayLongLevel(const std::string& onFail) {
        writeFile(folder / "level.json", longLevel());
        return autoplay("--level " + quoted(folder / "level.json") + " --player none --on-fail " + onFail);
    }

    // The events a desktop run wrote for the primary analytics client, in order.
    std::vector<Json> analyticsEvents() const {
        std::vector<Json> events;
        std::istringstream lines(readFile(data() / "analytics" / "primary.jsonl"));
        for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
        return events;
    }
    // The prices of the coin spends reported, and the coins earned, from those events.
    std::vector<std::int64_t> coinSpends() const {
        std::vector<std::int64_t> prices;
        for (const Json& event : analyticsEvents()) {
            if (event["name"] == "spend_virtual_currency" && event["parameters"]["virtual_currency_name"] == "Coin") {
                EXPECT_EQ(event["parameters"]["item_name"], "ResuemInError");
                prices.push_back(event["parameters"]["value"].get<std::int64_t>());
            }
        }
        return prices;
    }
    std::int64_t coinsEarned() const {
        std::int64_t earned = 0;
        for (const Json& event : analyticsEvents()) {
            if (event["name"] == "currency_coin" && event["parameters"].contains("earn")) {
                earned += event["parameters"]["earn"].get<std::int64_t>();
            }
        }
        return earned;
    }
    int countInLog(const std::string& text) const {
        int count = 0;
        for (std::size_t at = run.err.find(text); at != std::string::npos; at = run.err.find(text, at + 1)) ++count;
        return count;
    }

    TempDir folder;
    GameRun run;
};

TEST_F(AutoplayFlow, TheTutorialEndsInTheResultsAndTheStoredBestIsTheScorePrinted) {
    const Json result = autoplay("--level tutorial");
    ASSERT_TRUE(result.is_object()) << run.out;
    EXPECT_FALSE(result["failed"].get<bool>());
    EXPECT_EQ(result["resumes"], 0);
    const std::int32_t score = result["score"];
    ASSERT_GT(score, 0);
    EXPECT_EQ(result["best"], score);

    // The results dialog settled the play and reported its final step; its gift was collected.
    // (The program's start-up batch may come before it.)
    const std::vector<Json> events = analyticsEvents();
    const auto finalStep = std::find_if(events.begin(), events.end(),
                                        [](const Json& event) { return event["name"] == "gamepage_final_step"; });
    ASSERT_NE(finalStep, events.end());
    EXPECT_EQ((*finalStep)["parameters"]["step"], std::to_string(result["rewardLevel"].get<int>()));
    EXPECT_EQ(result["coins"], coinsEarned());
    EXPECT_EQ(coinsEarned(), 6) << "the third reward level's gift";

    // What the game reads back from the data folder afterwards.
    EngineOptions options;
    options.paths.dataDir = data();
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    const MusicItem tutorial = PlayOpening::tutorialLevel(engine);
    EXPECT_EQ(DBUtils::getMusicBest(tutorial.id, PlayOpening::kTutorialMsl), score);
    EXPECT_EQ(DBUtils::getTrustedScore(), score);
    EXPECT_EQ(DBUtils::getStarsCount(tutorial.id), 3);
}

// Every first failure offers the video here; the second failure costs 80 and offers none, so the play ends.
TEST_F(AutoplayFlow, AVideoResumesTheFirstFailureAndTheSecondEndsWithoutAVideoOffer) {
    PreferenceStore(data()).setString(ConfigData::kPreferenceKey, R"({"percentOfShowAddInError":101})");
    const Json result = autoplayLongLevel("video");
    ASSERT_TRUE(result.is_object()) << run.out;
    EXPECT_EQ(result["resumes"], 1);
    EXPECT_TRUE(result["failed"].get<bool>());
    EXPECT_EQ(countInLog("house video starts"), 1) << run.err;
    EXPECT_EQ(countInLog("house video closed at its end"), 1);
    EXPECT_TRUE(coinSpends().empty()) << "a video resume costs nothing";
}

// 150 coins pay the first two resumes (40, then 80); the third failure asks 160, more than the 30 left, and the
// play ends there.
TEST_F(AutoplayFlow, CoinsPayFortyThenEightyAndTheThirdFailureEndsThePlay) {
    PreferenceStore(data()).setInt(ProgressKeys::kCoins, 150);
    const Json result = autoplayLongLevel("coins");
    ASSERT_TRUE(result.is_object()) << run.out;
    EXPECT_EQ(result["resumes"], 2);
    EXPECT_EQ(coinSpends(), (std::vector<std::int64_t>{40, 80}));
    EXPECT_EQ(result["coins"], 150 - 40 - 80 + coinsEarned());
    EXPECT_EQ(countInLog("house video starts"), 0);
}

// Told to end, a failed play is not resumed; what it earned is settled all the same.
TEST_F(AutoplayFlow, AFailureEndsThePlayByDefaultAndSettlesWhatItEarned) {
    PreferenceStore(data()).setInt(ProgressKeys::kCoins, 150);
    const Json result = autoplayLongLevel("end");
    ASSERT_TRUE(result.is_object()) << run.out;
    EXPECT_EQ(result["resumes"], 0);
    EXPECT_TRUE(result["failed"].get<bool>());
    EXPECT_TRUE(coinSpends().empty());
    EXPECT_EQ(result["coins"], 150 + coinsEarned());
}

// A play that earns nothing has nothing to settle: its end goes to the menu, which takes the play screen (and its
// automatic player) away while the result is still awaited. On song 11 of the sample catalogue a player who
// touches nothing fails at reward level 0.
TEST_F(AutoplayFlow, APlayThatEarnedNothingGoesToTheMenuAndStillPrintsItsResult) {
    const Json result = autoplay("--song 11 --player none");
    ASSERT_TRUE(result.is_object()) << run.out << run.err;
    EXPECT_EQ(result["rewardLevel"], 0);
    EXPECT_EQ(result["score"], 0);
    EXPECT_TRUE(result["failed"].get<bool>());
    EXPECT_EQ(result["best"], 0);
}

}  // namespace
}  // namespace beatfall::testing
