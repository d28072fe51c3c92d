/*
 * Keeps leaderboards in the preference store, as one decimal text per board plus a JSON list of
 * the board ids. Reporting a score goes through `keep`, which writes only an improvement, and
 * `total` walks the list and adds up what `best` reads. Store work happens during the call itself;
 * only the completion is posted to the main-thread queue, carrying the result already found.
 */
#include "services/LocalGameServicesClient.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/storage/PreferenceStore.h"

namespace beatfall {
namespace {

std::string bestKey(const std::string& leaderboardId) { return LocalGameServicesClient::kBestKey + leaderboardId; }

}  // namespace

LocalGameServicesClient::LocalGameServicesClient(PreferenceStore& store, MainThreadQueue& mainThread)
    : store_(store), mainThread_(mainThread) {}

LeaderboardScore LocalGameServicesClient::best(const std::string& leaderboardId) const {
    const std::string text = store_.getString(bestKey(leaderboardId), "");
    if (text.empty()) return {};
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "120x" parses as 120 but stops early, so it reads as no
    // score.
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::warning("the stored best of board ", leaderboardId, " is not a number and reads as none: ", text);
        return {};
    }
    return {.valid = true, .value = value};
}

std::vector<std::string> LocalGameServicesClient::boards() const {
    const std::string text = store_.getString(kBoardsKey, "");
    if (text.empty()) return {};
    const auto list = nlohmann::json::parse(text, nullptr, false);
    std::vector<std::string> ids;
    if (list.is_object() && list.contains("Items") && list["Items"].is_array()) {
        for (const auto& id : list["Items"]) {
            // Entries that are not strings are skipped, and the rest of the list still counts.
            if (id.is_string()) ids.push_back(id.get<std::string>());
        }
        return ids;
    }
    Log::warning("the stored list of boards is unreadable and reads as empty: ", text.substr(0, 200));
    return ids;
}

std::int64_t LocalGameServicesClient::total() const {
    std::int64_t sum = 0;
    for (const std::string& id : boards()) {
        const LeaderboardScore score = best(id);
        // Skipping zero and negative bests also keeps the subtraction below from overflowing.
        if (!score.valid || score.value <= 0) continue;
        // Tests the room left before adding, since signed overflow is undefined. With a sum 5
        // below the maximum, a best of 6 returns the maximum.
        if (sum > std::numeric_limits<std::int64_t>::max() - score.value)
            return std::numeric_limits<std::int64_t>::max();
        sum += score.value;
    }
    return sum;
}

void LocalGameServicesClient::authenticate(std::function<void(bool signedIn)> onComplete) {
    if (onComplete) mainThread_.post([onComplete = std::move(onComplete)] { onComplete(true); });
}

bool LocalGameServicesClient::keep(std::int64_t score, const std::string& leaderboardId) {
    const LeaderboardScore current = best(leaderboardId);
    // A score that does not beat the best counts as kept, so the caller hears success though
    // nothing is written.
    if (current.valid && current.value >= score) return true;
    try {
        std::vector<std::string> ids = boards();
        // The board is listed before its best is stored. If the second write throws, the board is
        // listed without a score, which `total` skips; the other order could leave a best that
        // `total` never finds.
        if (std::find(ids.begin(), ids.end(), leaderboardId) == ids.end()) {
            ids.push_back(leaderboardId);
            store_.setString(kBoardsKey, nlohmann::json{{"Items", ids}}.dump());
        }
        store_.setString(bestKey(leaderboardId), std::to_string(score));
        return true;
    } catch (const std::exception& error) {
        Log::error("the score of board ", leaderboardId, " cannot be kept: ", error.what());
        return false;
    }
}

void LocalGameServicesClient::reportScore(std::int64_t score, const std::string& leaderboardId,
                                          std::function<void(bool submitted)> onComplete) {
    // An empty board id is refused before the store is touched, and the completion gets false.
    const bool kept = !leaderboardId.empty() && keep(score, leaderboardId);
    if (onComplete) mainThread_.post([onComplete = std::move(onComplete), kept] { onComplete(kept); });
}

void LocalGameServicesClient::loadPlayerScore(const std::string& leaderboardId,
                                              std::function<void(LeaderboardScore)> onComplete) {
    // Read now, not when the completion runs, so a score reported in between is not in the answer.
    const LeaderboardScore score = best(leaderboardId);
    if (onComplete) mainThread_.post([onComplete = std::move(onComplete), score] { onComplete(score); });
}

void LocalGameServicesClient::showLeaderboard(const std::string& leaderboardId) {
    if (show_) {
        show_(leaderboardId);
    } else {
        Log::debug("no panel to show board ", leaderboardId);
    }
}

}  // namespace beatfall
