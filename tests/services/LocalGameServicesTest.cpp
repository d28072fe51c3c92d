/*
 * Checks LocalGameServicesClient, which keeps the best score of each leaderboard in a
 * PreferenceStore and answers through a MainThreadQueue. Callbacks wait until
 * mainThread.runPending(), so a test must run the queue before it reads an answer. Opening a
 * second store and client on the same directory shows what was really saved.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/MainThreadQueue.h"
#include "engine/storage/PreferenceStore.h"
#include "services/LocalGameServicesClient.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

class LocalGameServicesTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::LogCapture log;
    MainThreadQueue mainThread;
};

TEST_F(LocalGameServicesTest, BestsAndTheTotalSurviveReopeningAndAnswersWaitForTheMainThread) {
    {
        // The block destroys this store and client before the directory is opened again, so the
        // later values cannot come from memory.
        PreferenceStore store(dir.path());
        LocalGameServicesClient client(store, mainThread);
        std::vector<bool> answers;
        client.authenticate([&](bool signedIn) { answers.push_back(signedIn); });
        client.reportScore(1200, "CgkI4ZqH8vYFEAIQAQ", [&](bool kept) { answers.push_back(kept); });
        client.reportScore(900, "CgkI4ZqH8vYFEAIQAQ", [&](bool kept) { answers.push_back(kept); });
        // An empty callback is allowed and the score is still kept.
        client.reportScore(5'000'000'000, "CgkI4ZqH8vYFEAIQAg", {});
        EXPECT_TRUE(answers.empty()) << "never inside the call";
        mainThread.runPending();
        // The report of 900 is answered with true although 1200 stays the best: a lower score is
        // not a failure.
        EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    }
    PreferenceStore store(dir.path());
    LocalGameServicesClient client(store, mainThread);
    EXPECT_EQ(client.best("CgkI4ZqH8vYFEAIQAQ"), (LeaderboardScore{true, 1200})) << "a lower score keeps the best";
    EXPECT_EQ(client.best("CgkI4ZqH8vYFEAIQAg").value, 5'000'000'000) << "64-bit scores";
    EXPECT_FALSE(client.best("never played").valid);
    // The total adds up the bests, 1200 + 5,000,000,000, and leaves out the beaten 900.
    EXPECT_EQ(client.total(), 5'000'001'200);
    std::optional<LeaderboardScore> loaded;
    client.loadPlayerScore("CgkI4ZqH8vYFEAIQAQ", [&](LeaderboardScore score) { loaded = score; });
    mainThread.runPending();
    EXPECT_EQ(loaded, (LeaderboardScore{true, 1200}));

    std::vector<std::string> shown;
    client.setShowBoard([&](const std::string& id) { shown.push_back(id); });
    // The handler runs inside this call, with no runPending() before the check.
    client.showLeaderboard("CgkI4ZqH8vYFEAIQAQ");
    EXPECT_EQ(shown, std::vector<std::string>{"CgkI4ZqH8vYFEAIQAQ"});
}

TEST_F(LocalGameServicesTest, DamagedStoredValuesReadAsNoneAndTheTotalSaturates) {
    PreferenceStore store(dir.path());
    LocalGameServicesClient client(store, mainThread);
    // kBestKey is a prefix that the board id completes. A lenient parse of "12x" would yield 12,
    // so the whole text has to be a number.
    store.setString(std::string(LocalGameServicesClient::kBestKey) + "a", "12x");
    EXPECT_FALSE(client.best("a").valid);
    EXPECT_TRUE(log.contains("not a number"));
    store.setString(LocalGameServicesClient::kBoardsKey, "[not json");
    EXPECT_TRUE(client.boards().empty());
    EXPECT_TRUE(log.contains("unreadable"));
    client.reportScore(std::numeric_limits<std::int64_t>::max(), "a", {});
    // The two bests together exceed the 64-bit range, so the total stops at the maximum instead of
    // wrapping. It also shows that the first report replaced the damaged entry of "a".
    client.reportScore(std::numeric_limits<std::int64_t>::max() - 1, "b", {});
    EXPECT_EQ(client.total(), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace beatfall
