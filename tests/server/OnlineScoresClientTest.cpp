#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "services/PlayerKeys.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

// One player's device: a data folder of its own and the client on it.
struct Device {
    testing::TempDir folder;
    PreferenceStore store{folder.path()};
    OnlineScoresClient client;
    Device(const std::string& url, WebClient& web) : client(url, store, web) {}
};

class OnlineScoresClientTest : public ::testing::Test {
protected:
    // Runs the web client and the devices' clients until `done` holds (10 s at most).
    bool pumpUntil(const std::function<bool()>& done, std::initializer_list<Device*> devices) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            web_.poll();
            for (Device* device : devices) device->client.poll();
        }
        return true;
    }

    const std::string& easy_ = testing::recordedPlay("--difficulty 1");
    const std::string& hard_ = testing::recordedPlay("--difficulty 3");
    testing::ScoreServerRig rig_{ServiceLimits{}};
    WebClient web_;
};

// Two data folders report to one server: each sees the other's verified score on the song and the total, and can
// fetch the other's replay to watch it.
TEST_F(OnlineScoresClientTest, TwoPlayersSeeEachOthersVerifiedBestsAndReplays) {
    Device ana(rig_.url(), web_);
    Device bo(rig_.url(), web_);
    ana.client.setName("Ana");
    ana.client.submitPlay(41, hard_);
    bo.client.submitPlay(41, easy_);
    ASSERT_TRUE(pumpUntil([&] { return ana.client.waiting() == 0 && bo.client.waiting() == 0; }, {&ana, &bo}));

    OnlineScoresClient::Rows board;
    bo.client.loadTop("song:41", 10, [&](OnlineScoresClient::Rows rows) { board = std::move(rows); });
    ASSERT_TRUE(pumpUntil([&] { return board.has_value(); }, {&bo}));
    ASSERT_EQ(board->size(), 2u);
    EXPECT_EQ((*board)[0].player, ana.client.keys().publicKeyHex());
    EXPECT_EQ((*board)[0].name, "Ana");
    EXPECT_EQ((*board)[0].score, rig_.verifier().verifiedScore(41, hard_));
    EXPECT_EQ((*board)[1].score, rig_.verifier().verifiedScore(41, easy_));

    std::optional<std::string> replay;
    bo.client.loadBestReplay(41, ana.client.keys().publicKeyHex(), [&](auto bytes) { replay = std::move(bytes); });
    ASSERT_TRUE(pumpUntil([&] { return replay.has_value(); }, {&bo}));
    EXPECT_EQ(*replay, hard_);

    LeaderboardScore own;
    bool loaded = false;
    bo.client.loadPlayerScore("total", [&](LeaderboardScore score) { own = score, loaded = true; });
    ASSERT_TRUE(pumpUntil([&] { return loaded; }, {&bo}));
    EXPECT_EQ(own, (LeaderboardScore{true, rig_.verifier().verifiedScore(41, easy_)}));
}

// Offline, a play waits in the data folder, across a restart of the game, and goes once a server answers; a play
// the server refuses is not sent again.
TEST_F(OnlineScoresClientTest, PlaysWaitOfflineAndARefusedOneIsDropped) {
    testing::TempDir folder;
    {
        PreferenceStore store(folder.path());
        OnlineScoresClient offline("http://127.0.0.1:1", store, web_);
        offline.submitPlay(41, hard_);
        offline.submitPlay(42, easy_);  // of another song: the server will refuse it
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (std::chrono::steady_clock::now() < until) {
            web_.poll();
            offline.poll();
        }
        EXPECT_EQ(offline.waiting(), 2u);
    }
    PreferenceStore store(folder.path());
    OnlineScoresClient online(rig_.url(), store, web_);
    EXPECT_EQ(online.waiting(), 2u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (online.waiting() > 0 && std::chrono::steady_clock::now() < deadline) {
        web_.poll();
        online.poll();
    }
    EXPECT_EQ(online.waiting(), 0u);
    OnlineScoresClient::Rows board;
    online.loadTop("song:41", 10, [&](OnlineScoresClient::Rows rows) { board = std::move(rows); });
    while (!board && std::chrono::steady_clock::now() < deadline) {
        web_.poll();
        online.poll();
    }
    ASSERT_TRUE(board.has_value());
    ASSERT_EQ(board->size(), 1u);
    EXPECT_EQ((*board)[0].player, online.keys().publicKeyHex()) << "the same key after the restart";
}

TEST(PlayerKeysTest, KeptInTheStoreAndRemadeWhenDamaged) {
    testing::TempDir folder;
    PreferenceStore store(folder.path());
    const std::string first = PlayerKeys::loadOrCreate(store).publicKey();
    EXPECT_EQ(PlayerKeys::loadOrCreate(store).publicKey(), first);
    store.setString(PlayerKeys::kStoreKey, "not a seed");
    const std::string remade = PlayerKeys::loadOrCreate(store).publicKey();
    EXPECT_NE(remade, first);
    EXPECT_EQ(PlayerKeys::loadOrCreate(store).publicKey(), remade);
}

}  // namespace
}  // namespace beatfall
