/*
 * Tests the score server through its HTTP interface, with submissions signed as a player's device
 * would sign them. A Player makes a key pair and signs a play, the fixture posts it and keeps the
 * status, and the tests then read boards, replays and refusal counts back. GoogleTest builds a new
 * fixture for each test, so each starts with its own server and empty boards, while the recorded
 * plays are shared. The last test checks on its own how a client's address is chosen.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/ClientAddress.h"
#include "server/ScoreServerRig.h"
#include "server/Submission.h"
#include "services/HexText.h"
#include "services/PlayerSignature.h"

namespace beatfall {
namespace {

struct Player {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    Player() {
        // libsodium must be initialised before keys are made; it returns 0 the first time, 1 when
        // already done and -1 on failure, so later players pass too.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey, secretKey);
    }
    std::string hex() const { return HexText::encode({reinterpret_cast<const char*>(publicKey), sizeof publicKey}); }

    // Signs the level id, the name and the digest of the replay together, so changing one of them
    // afterwards breaks the signature. The result is an ordinary value that a test can alter
    // before posting.
    Submission sign(std::int64_t levelId, std::string name, std::string replay) const {
        Submission submission{{reinterpret_cast<const char*>(publicKey), sizeof publicKey},
                              std::move(name),
                              levelId,
                              std::move(replay),
                              ""};
        // The name and replay have been moved into the submission, so the message must be built
        // from there and not from the parameters.
        const std::string message =
            PlayerSignature::message(levelId, submission.name, PlayerSignature::digestHex(submission.replay));
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secretKey);
        submission.signature.assign(reinterpret_cast<const char*>(signature), sizeof signature);
        return submission;
    }
};

class ScoreServerTest : public ::testing::Test {
protected:
    void SetUp() override { client_ = std::make_unique<httplib::Client>("127.0.0.1", rig_.port()); }

    nlohmann::json post(const Submission& submission, const httplib::Headers& headers = {}) {
        return post(submission.toJson(), headers);
    }
    // Returns the parsed answer and leaves its status in lastStatus_. With no answer the test
    // fails, the result is null and lastStatus_ keeps the value of the post before.
    nlohmann::json post(const std::string& body, const httplib::Headers& headers = {}) {
        const auto result = client_->Post("/v1/submissions", headers, body, "application/json");
        EXPECT_TRUE(result);
        if (!result) return {};
        lastStatus_ = result->status;
        return nlohmann::json::parse(result->body);
    }
    // For paths that must answer 200; a test expecting another status calls client_ itself. It
    // leaves lastStatus_ alone, so that still belongs to the last post. A body that is not JSON
    // gives a discarded value instead of an exception.
    nlohmann::json get(const std::string& path) {
        const auto result = client_->Get(path);
        EXPECT_TRUE(result && result->status == 200) << path;
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }

    // Two finished plays that score apart (easy and hard), one between them and one in which nothing is pressed.
    const std::string& easy_ = testing::recordedPlay("--difficulty 1");
    const std::string& medium_ = testing::recordedPlay("--difficulty 2");
    const std::string& hard_ = testing::recordedPlay("--difficulty 3");
    const std::string& idle_ = testing::recordedPlay("--player none");
    // The members are built in this order: rig_ needs limits_, and verifier_ refers into rig_. The
    // 5 is the number of submissions a key may make in a minute, which a test using one key has to
    // stay within.
    const ServiceLimits limits_{64 * 1024, 5, 100, 100};
    testing::ScoreServerRig rig_{limits_};
    RulesReplayVerifier& verifier_ = rig_.verifier();
    std::unique_ptr<httplib::Client> client_;
    int lastStatus_ = 0;
};

// Two players' plays of one song: the board holds the scores the rules gave their replays, in order, with their
// names; each can fetch the other's best replay, and the total board is the sum of each player's bests.
TEST_F(ScoreServerTest, BoardsHoldTheVerifiedScoresAndTheBestReplays) {
    const Player ana;
    const Player bo;
    const nlohmann::json first = post(ana.sign(41, "Ana", easy_));
    ASSERT_EQ(lastStatus_, 200) << first;
    const nlohmann::json second = post(bo.sign(41, "", hard_));
    ASSERT_EQ(lastStatus_, 200) << second;
    const std::int64_t easyScore = first.at("score");
    const std::int64_t hardScore = second.at("score");
    EXPECT_GT(hardScore, easyScore);
    EXPECT_EQ(hardScore, verifier_.verifiedScore(41, hard_));

    const nlohmann::json top = get("/v1/boards/song:41/top?n=10");
    ASSERT_EQ(top.at("entries").size(), 2u) << top;
    // Bo posted second but leads, so the order comes from the score; ranks count from 1, so entry
    // 1 has rank 2.
    EXPECT_EQ(top["entries"][0]["player"], bo.hex());
    EXPECT_EQ(top["entries"][0]["score"], hardScore);
    EXPECT_EQ(top["entries"][1]["name"], "Ana");
    EXPECT_EQ(top["entries"][1]["rank"], 2);

    // Bo's replay sent again under Ana's key is a copy, not a play of hers.
    const nlohmann::json copy = post(ana.sign(41, "Ana", hard_));
    EXPECT_EQ(lastStatus_, 409) << copy;
    const auto replay = client_->Get("/v1/songs/41/replays/" + bo.hex());
    ASSERT_TRUE(replay && replay->status == 200);
    EXPECT_EQ(replay->body, hard_);
    // 64 hex digits have the form of a 32-byte key, but this player has sent nothing.
    const auto none = client_->Get("/v1/songs/41/replays/" + std::string(64, 'a'));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);

    const nlohmann::json total = get("/v1/boards/total/top");
    ASSERT_EQ(total.at("entries").size(), 2u);
    // Ana's total is still her easy score: the refused copy of Bo's hard play added nothing.
    EXPECT_EQ(total["entries"][1]["score"], easyScore);
    // With n=0 the answer holds no neighbours, just the player's own row.
    const nlohmann::json around = get("/v1/boards/song:41/around/" + ana.hex() + "?n=0");
    ASSERT_EQ(around.at("entries").size(), 1u) << around;
    EXPECT_EQ(around["entries"][0]["player"], ana.hex());
}

// Each refusal answers with its code and status and is counted; nothing refused reaches a board.
TEST_F(ScoreServerTest, RefusesForgedTamperedAndUnfinishedPlays) {
    const Player ana;
    Submission forged = ana.sign(41, "Ana", hard_);
    // One flipped bit is enough to spoil a signature.
    forged.signature[5] ^= 1;
    Submission renamed = ana.sign(41, "Ana", hard_);
    renamed.name = "Bo";
    std::string tamperedBytes = hard_;
    // Flips one bit in the middle and keeps the length, so only the content differs.
    tamperedBytes[tamperedBytes.size() / 2] ^= 0x40;
    Submission tampered = ana.sign(41, "Ana", hard_);
    tampered.replay = tamperedBytes;
    struct Case {
        Submission submission;
        int status;
        std::string code;
    };
    // All seven carry Ana's key, though the limit is five a minute. The expected codes therefore
    // also need the three bad signatures not to use up her allowance; the four signed properly fit
    // within it.
    const std::vector<Case> cases{
        {forged, 401, "bad-signature"},
        {renamed, 401, "bad-signature"},
        {tampered, 401, "bad-signature"},
        {ana.sign(41, "Ana", tamperedBytes), 422, "bad-replay"},  // signed after the change: the file's check fails
        {ana.sign(42, "Ana", hard_), 422, "other-level"},
        {ana.sign(99, "Ana", hard_), 404, "unknown-level"},
        {ana.sign(41, "Ana", idle_), 422, "not-finished"},
    };
    for (const Case& refused : cases) {
        const nlohmann::json answer = post(refused.submission);
        EXPECT_EQ(lastStatus_, refused.status) << answer;
        EXPECT_EQ(answer.value("refused", ""), refused.code) << answer;
    }
    EXPECT_EQ(post("{\"version\":1}").value("refused", ""), "bad-request");
    EXPECT_EQ(post("{\"version\":1e50}").value("refused", ""), "bad-request") << "a version no whole number holds";
    // Ten bytes over the limit, and not JSON either: the answer is too-large, so the size is
    // judged before the content.
    EXPECT_EQ(post(std::string(limits_.largestBody + 10, ' ')).value("refused", ""), "too-large");
    EXPECT_EQ(lastStatus_, 413);

    EXPECT_TRUE(get("/v1/boards/song:41/top").at("entries").empty());
    const nlohmann::json counts = get("/v1/refusals").at("refusals");
    // The forged, the renamed and the tampered submission make the three.
    EXPECT_EQ(counts.value("bad-signature", 0), 3);
    EXPECT_EQ(counts.value("other-level", 0), 1);
    EXPECT_EQ(counts.value("not-finished", 0), 1);
    EXPECT_EQ(counts.value("too-large", 0), 1);
}

// A better play raises the best and the total by the difference: the total is the sum of the bests, not of plays.
TEST_F(ScoreServerTest, ABetterPlayReplacesTheBestAndItsReplay) {
    const Player ana;
    const std::int64_t easyScore = post(ana.sign(41, "Ana", easy_)).at("score");
    const nlohmann::json better = post(ana.sign(41, "Ana", hard_));
    ASSERT_EQ(lastStatus_, 200) << better;
    EXPECT_TRUE(better.at("newBest").get<bool>());
    const std::int64_t hardScore = better.at("score");
    ASSERT_GT(hardScore, easyScore);
    // The total went from the easy score to the hard one, not to their sum.
    EXPECT_EQ(get("/v1/boards/total/top").at("entries").at(0).at("score"), hardScore);
    EXPECT_EQ(client_->Get("/v1/songs/41/replays/" + ana.hex())->body, hard_);

    // A weaker play is still accepted with 200, but the answer reports the standing best, and the
    // total and the stored replay stay as they were.
    const nlohmann::json worse = post(ana.sign(41, "Ana", medium_));
    ASSERT_EQ(lastStatus_, 200) << worse;
    EXPECT_FALSE(worse.at("newBest").get<bool>());
    EXPECT_EQ(worse.at("best"), hardScore);
    EXPECT_EQ(get("/v1/boards/total/top").at("entries").at(0).at("score"), hardScore);
    EXPECT_EQ(client_->Get("/v1/songs/41/replays/" + ana.hex())->body, hard_);
}

// The same submission under the same key is refused the second time with 409, and the total still
// equals the score of one play.
TEST_F(ScoreServerTest, ARepeatedReplayIsCountedOnce) {
    const Player ana;
    const Submission play = ana.sign(41, "Ana", hard_);
    post(play);
    ASSERT_EQ(lastStatus_, 200);
    EXPECT_EQ(post(play).value("refused", ""), "duplicate");
    EXPECT_EQ(lastStatus_, 409);
    EXPECT_EQ(get("/v1/boards/total/top").at("entries").at(0).at("score"), verifier_.verifiedScore(41, hard_));
}

// Five a minute per key (this fixture's limit); the address is counted too, read from X-Forwarded-For only because
// the peer (127.0.0.1) is a trusted proxy here.
// The rate windows are calendar minutes: a burst that straddles a minute's turn is counted in two windows and
// never reaches the limit, so the burst starts early in a minute.
void startEarlyInAMinute() {
    using namespace std::chrono;
    // The remainder since the epoch is the time into the current minute. At 45 s the wait is 15.05
    // s, just past the turn; up to 40 s there is no wait, as at least 20 s are left.
    const auto intoMinute = system_clock::now().time_since_epoch() % minutes(1);
    if (intoMinute > seconds(40)) std::this_thread::sleep_for(minutes(1) - intoMinute + milliseconds(50));
}

TEST_F(ScoreServerTest, RateLimitsPerKeyAndPerAddress) {
    startEarlyInAMinute();
    const Player ana;
    // These are signed properly but hold no real replay. Each is refused, yet each counts against
    // the key, so the sixth meets the limit. The changing number keeps the replays distinct.
    for (int i = 0; i < 5; ++i) post(ana.sign(42, "Ana", "not a replay " + std::to_string(i)));
    EXPECT_EQ(lastStatus_, 422);
    EXPECT_EQ(post(ana.sign(42, "Ana", "one more")).value("refused", ""), "rate-limited");
    EXPECT_EQ(lastStatus_, 429);
    // A new key from the same peer gets as far as the replay check, so the refusal before it was
    // for the key and not the address.
    EXPECT_EQ(post(Player().sign(42, "", "another key")).value("refused", ""), "bad-replay");

    // The last address in the list is the one counted; the one before it is whatever the sender
    // claimed.
    const httplib::Headers from{{"X-Forwarded-For", "6.6.6.6, 203.0.113.9"}};
    // An empty object names no key, so only the address count can grow: 100 bad requests use it up
    // and the next is rate-limited. A different address then still gets the plain bad-request.
    for (int i = 0; i < 100; ++i) post("{}", from);
    EXPECT_EQ(post("{}", from).value("refused", ""), "rate-limited");
    EXPECT_EQ(post("{}", {{"X-Forwarded-For", "203.0.113.10"}}).value("refused", ""), "bad-request");
}

TEST_F(ScoreServerTest, AnswersUnavailableWhileRedisIsDown) {
    // Only the store is gone; the HTTP server runs on and must answer 503 itself. The rig's own
    // stop later finds nothing left to end.
    rig_.redis().stop();
    const nlohmann::json answer = post(Player().sign(41, "", hard_));
    EXPECT_EQ(lastStatus_, 503);
    EXPECT_EQ(answer.value("refused", ""), "unavailable");
}

TEST(ClientAddressTest, TrustsForwardedForOnlyFromOurProxies) {
    const ClientAddress addresses({"10.0.0.5"});
    struct Case {
        std::string peer, forwardedFor, expected;
    };
    // From the known proxy the last address in the header wins, or the peer itself when the header
    // is empty. From another peer the header is ignored.
    for (const Case& c : std::vector<Case>{{"10.0.0.5", "198.51.100.1", "198.51.100.1"},
                                           {"10.0.0.5", "1.2.3.4, 198.51.100.1", "198.51.100.1"},
                                           {"10.0.0.5", "", "10.0.0.5"},
                                           {"198.51.100.7", "1.2.3.4", "198.51.100.7"}}) {
        EXPECT_EQ(addresses.of(c.peer, c.forwardedFor), c.expected) << c.peer << " / " << c.forwardedFor;
    }
}

}  // namespace
}  // namespace beatfall
