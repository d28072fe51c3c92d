#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/WebClient.h"
#include "engine/storage/PreferenceStore.h"
#include "server/ScoreServerRig.h"
#include "services/OnlineScoresClient.h"
#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::pumpUntil;

// Two data folders play the song in the game program with `scoresUrl` set: each new best goes to the server (at
// once, or from the queue the next time the game runs), the board holds the scores the games printed, verified
// from their replays, and each player can fetch the other's replay.
TEST(GameReportsToServerTest, TwoDataFoldersSeeEachOthersVerifiedScoresAndReplays) {
    testing::ScoreServerRig rig{ServiceLimits{}};
    testing::TempDir folder;
    testing::writeFile(folder / "song.json", std::string(testing::kScoredLevel));
    WebClient web;
    std::map<std::string, std::int64_t> printed;
    std::map<std::string, std::string> players;
    for (const std::string difficulty : {"1", "3"}) {
        const auto data = folder / ("data" + difficulty);
        const testing::GameRun run = testing::runGameProgram(
            folder.path(), "--set scoresUrl=" + rig.url() + " autoplay --level " + (folder / "song.json").string() +
                               " --difficulty " + difficulty + " --data-dir " + data.string());
        ASSERT_EQ(run.status, 0) << run.err;
        printed[difficulty] = nlohmann::json::parse(run.out).at("score");
        // The game again on the same folder: whatever still waits goes now.
        PreferenceStore store(data);
        OnlineScoresClient again(rig.url(), store, web);
        ASSERT_TRUE(pumpUntil(web, again, [&] { return again.waiting() == 0; }));
        players[difficulty] = again.keys().publicKeyHex();
    }

    PreferenceStore store(folder / "data1");
    OnlineScoresClient easy(rig.url(), store, web);
    OnlineScoresClient::Rows board;
    easy.loadTop("song:41", 10, [&](OnlineScoresClient::Rows rows) { board = std::move(rows); });
    ASSERT_TRUE(pumpUntil(web, easy, [&] { return board.has_value(); }));
    ASSERT_EQ(board->size(), 2u);
    EXPECT_EQ((*board)[0].player, players["3"]);
    EXPECT_EQ((*board)[0].score, printed["3"]);
    EXPECT_EQ((*board)[1].player, players["1"]);
    EXPECT_EQ((*board)[1].score, printed["1"]);

    std::optional<std::string> replay;
    easy.loadBestReplay(41, players["3"], [&](auto bytes) { replay = std::move(bytes); });
    ASSERT_TRUE(pumpUntil(web, easy, [&] { return replay.has_value(); }));
    EXPECT_EQ(rig.verifier().verifiedScore(41, *replay), printed["3"]);
}

}  // namespace
}  // namespace beatfall
