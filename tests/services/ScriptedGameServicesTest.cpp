/*
 * Exercises the scripted game-services client, which keeps sign-in state and a best score for each
 * board, and the scripted push client, which hands tokens and messages to registered listeners.
 * Game-service calls leave their answers in a queue, and the fixture's helpers make a call,
 * release the queue and return the answer in one step. Tests that care about timing or thrown
 * errors call the client directly. A sign-in must have been released before reports and loads can
 * succeed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ScriptedGameServicesClient.h"
#include "support/ScriptedPushMessagingClient.h"

namespace beatfall {
namespace {

const std::string kAllSongs = "CgkI4ZqH8vYFEAIQAg";
const std::string kSong = "CgkI4ZqH8vYFEAIQAw";

class ScriptedGameServicesTest : public ::testing::Test {
protected:
    // The callback writes to a local variable, so the queue is released before the helper returns.
    // If no answer came, value() throws and the test fails instead of reading a false "refused".
    bool signIn() {
        std::optional<bool> answer;
        client.authenticate([&](bool signedIn) { answer = signedIn; });
        client.completions().releaseAll();
        return answer.value();
    }
    // Returns the optional itself, so a test can tell a refused report (false) from one that was
    // never answered (empty).
    std::optional<bool> report(std::int64_t score, const std::string& board) {
        std::optional<bool> answer;
        client.reportScore(score, board, [&](bool submitted) { answer = submitted; });
        client.completions().releaseAll();
        return answer;
    }
    std::optional<LeaderboardScore> load(const std::string& board) {
        std::optional<LeaderboardScore> answer;
        client.loadPlayerScore(board, [&](LeaderboardScore score) { answer = score; });
        client.completions().releaseAll();
        return answer;
    }

    ScriptedGameServicesClient client;
};

TEST_F(ScriptedGameServicesTest, AnswersWaitUntilReleasedSoCallersShowTheirBusyState) {
    std::optional<bool> signedIn;
    client.authenticate([&](bool answer) { signedIn = answer; });
    EXPECT_FALSE(signedIn);
    // The client's own state changes with the released answer, not with the call, so a caller that
    // looks early still sees a signed-out player.
    EXPECT_FALSE(client.signedIn());
    EXPECT_EQ(client.completions().pending(), 1U);
    ASSERT_TRUE(client.completions().releaseNext());
    EXPECT_EQ(signedIn, true);
    EXPECT_TRUE(client.signedIn());
}

TEST_F(ScriptedGameServicesTest, ImmediateAnswersRunInsideTheCallIncludingChainedOnes) {
    client.completions().setImmediate(true);
    std::vector<std::string> steps;
    client.authenticate([&](bool) {
        steps.push_back("signed in");
        // This report is made from inside the sign-in answer and is accepted, so the client must
        // already count as signed in when it runs that callback.
        client.reportScore(300, kAllSongs, [&](bool submitted) { steps.push_back(submitted ? "sent" : "refused"); });
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"signed in", "sent"}));
}

TEST_F(ScriptedGameServicesTest, BoardKeepsThePlayersBestAndLoadsItBack) {
    ASSERT_TRUE(signIn());
    EXPECT_EQ(load(kSong), LeaderboardScore{}) << "no score yet: not valid";
    EXPECT_EQ(report(300, kSong), true);
    // The lower score is answered with true and listed among the reports, but the board stays at
    // 300: submitting succeeds even when the best doesn't change.
    EXPECT_EQ(report(200, kSong), true);
    EXPECT_EQ(load(kSong), (LeaderboardScore{true, 300}));
    client.setBoardScore(kAllSongs, 90000);  // played on another device
    EXPECT_EQ(load(kAllSongs), (LeaderboardScore{true, 90000}));
    EXPECT_EQ(client.reports(), (std::vector<ScriptedGameServicesClient::ScoreReport>{{kSong, 300}, {kSong, 200}}));
    client.showLeaderboard(kSong);
    EXPECT_EQ(client.shownLeaderboards(), std::vector<std::string>{kSong});
}

TEST_F(ScriptedGameServicesTest, RefusedOrLostSignInFailsReportsAndLoads) {
    // The board is given a score first, so the empty load below comes from the refused sign-in and
    // not from an empty board.
    client.setBoardScore(kSong, 500);
    client.setSignInAccepted(false);
    EXPECT_FALSE(signIn());
    EXPECT_EQ(report(900, kSong), false);
    EXPECT_EQ(load(kSong), LeaderboardScore{});

    client.setSignInAccepted(true);
    ASSERT_TRUE(signIn());
    client.setReportsFail(true);
    // 900 would beat the stored 500, so the unchanged board shows that a failed report writes
    // nothing.
    EXPECT_EQ(report(900, kSong), false);
    EXPECT_EQ(client.boardScore(kSong), 500);

    client.signOut();
    EXPECT_EQ(load(kSong), LeaderboardScore{});
    EXPECT_EQ(client.signOuts(), 1);
}

TEST_F(ScriptedGameServicesTest, ScriptedThrowsHappenBeforeAnythingIsDone) {
    ASSERT_TRUE(signIn());
    using Call = ScriptedGameServicesClient::Call;
    for (Call call : {Call::Authenticate, Call::ReportScore, Call::LoadPlayerScore}) client.setThrowing(call, true);
    // Null callbacks are enough here, since each call throws before it queues an answer that would
    // use them.
    EXPECT_THROW(client.authenticate(nullptr), std::runtime_error);
    EXPECT_THROW(client.reportScore(1000, kSong, nullptr), std::runtime_error);
    EXPECT_THROW(client.loadPlayerScore(kSong, nullptr), std::runtime_error);
    EXPECT_EQ(client.completions().pending(), 0U);
    EXPECT_TRUE(client.reports().empty());
    EXPECT_EQ(client.boardScore(kSong), std::nullopt);

    // Clears the throw for one call only. The earlier sign-in still holds, so the report goes
    // through.
    client.setThrowing(Call::ReportScore, false);
    EXPECT_EQ(report(1000, kSong), true);
}

TEST(ScriptedPushMessagingClientTest, DeliversToTheListenersOfASuccessfulStart) {
    ScriptedPushMessagingClient push;
    std::vector<std::string> heard;
    PushListeners listeners{[&](const std::string& token) { heard.push_back("token " + token); },
                            [&](const PushMessage& message) { heard.push_back("message from " + message.from); }};
    EXPECT_FALSE(push.deliverToken("early")) << "nothing listens before start";

    push.setStartFails(true);
    // A start that throws must not keep its listeners, which is why the message below finds nobody
    // and delivery returns false.
    EXPECT_THROW(push.start(listeners), std::runtime_error);
    EXPECT_FALSE(push.deliverMessage(PushMessage{"studio"}));

    push.setStartFails(false);
    push.start(listeners);
    EXPECT_TRUE(push.deliverToken("t-1"));
    EXPECT_TRUE(push.deliverMessage(PushMessage{"studio", {{"kind", "news"}}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"token t-1", "message from studio"}));
    // The failed start counts as well: one that threw and one that succeeded.
    EXPECT_EQ(push.starts(), 2);
}

}  // namespace
}  // namespace beatfall
