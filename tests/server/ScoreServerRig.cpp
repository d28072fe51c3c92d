/*
 * Provides what the score server tests share: levels in memory, replays recorded by the game
 * program, and a running server. The rig binds its port and then serves on a thread of its own,
 * while pumpUntil drives a client on the caller's thread.
 */
#include "server/ScoreServerRig.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/net/WebClient.h"
#include "level/rules/MusicItem.h"
#include "services/OnlineScoresClient.h"
#include "support/FileText.h"
#include "support/GameProgram.h"

namespace beatfall::testing {

MemoryLevels::MemoryLevels() {
    levels_[41] = MusicItem::fromJson(kScoredLevel).toJson();
    levels_[42] = MusicItem::fromJson(R"({"id":42,"beatList":[800,1600],"endTime":3000})").toJson();
}

std::optional<std::string> MemoryLevels::levelJson(std::int64_t levelId) {
    const auto level = levels_.find(levelId);
    return level == levels_.end() ? std::nullopt : std::optional(level->second);
}

const std::string& recordedPlay(const std::string& options) {
    static TempDir folder;
    static std::map<std::string, std::string> plays;
    if (const auto known = plays.find(options); known != plays.end()) return known->second;
    const auto level = folder / "song.json";
    writeFile(level, std::string(kScoredLevel));
    // The number of plays kept so far keeps the files apart: the first run writes 0.replay and
    // data-0, the next 1.replay and data-1.
    const std::string name = std::to_string(plays.size());
    const auto replay = folder / (name + ".replay");
    const GameRun run =
        runGameProgram(folder.path(), "autoplay --level " + level.string() + " " + options + " --record " +
                                          replay.string() + " --data-dir " + (folder / ("data-" + name)).string());
    EXPECT_TRUE(std::filesystem::exists(replay)) << run.out << run.err;
    // A run without a replay is kept as an empty string, so it is not repeated. References handed
    // out earlier stay valid, since adding to a std::map moves no element.
    return plays[options] = std::filesystem::exists(replay) ? readFile(replay) : "";
}

bool pumpUntil(WebClient& web, OnlineScoresClient& client, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        web.poll();
        client.poll();
    }
    return true;
}

ScoreServerRig::ScoreServerRig(ServiceLimits limits) : service_(store_, verifier_, limits) {
    // Bind before the thread starts: a throw here then leaves no running thread behind.
    if (!http_.bind("127.0.0.1", port_)) throw std::runtime_error("the score server cannot listen on 127.0.0.1");
    serving_ = std::thread([this] { http_.serve(); });
}

ScoreServerRig::~ScoreServerRig() {
    http_.stop();
    // The thread uses http_, so it must end before the members go; destroying a joinable
    // std::thread would end the program.
    serving_.join();
}

}  // namespace beatfall::testing
