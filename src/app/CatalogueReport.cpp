/*
 * Drives the engine headless to gather the content server's offer and prints it as text. The
 * category list is fetched first, then the song lists one after another; their callbacks fill one
 * local vector and raise a flag that runUntil waits on between frames. Lock states are worked out
 * only after the last fetch, all against one set of totals, because describe and format read them
 * as already settled. The report goes to standard output and the closing complaint to standard
 * error.
 */
#include "app/CatalogueReport.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/DBUtils.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"

namespace beatfall {
namespace {

// Web transfers take real time; the frames around them are simulated.
bool runUntil(HeadlessBackend& backend, const std::function<bool()>& done, double seconds) {
    // Real time, not engine time: a pass of the loop simulates about 16.7 ms but may last little
    // more than 1 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Tested after done(), so a condition that already holds gives true even with 0 seconds.
        if (std::chrono::steady_clock::now() > deadline) return false;
        backend.runFor(1.0 / 60);
        // Yields the processor, so that the transfer gets real time to advance instead of the loop
        // spinning through simulated frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// For example, needs(60, 12, "stars") gives "locked: 60 stars in all (the player has 12)".
std::string needs(std::int32_t needed, std::int32_t held, const char* what) {
    return "locked: " + std::to_string(needed) + " " + what + " in all (the player has " + std::to_string(held) + ")";
}

}  // namespace

std::string CatalogueReport::describe(const Song& song, const LevelCounts& totals) {
    const MusicItemWrapper& entry = song.entry;
    switch (song.state) {
        case AccessState::VideoLock: return "locked: a rewarded video opens it";
        case AccessState::CoinLock: return "locked: " + std::to_string(entry.coinPrice) + " coins open it";
        case AccessState::StarLock: return needs(entry.minStar, totals.starCount, "stars");
        case AccessState::CrownLock: return needs(entry.minCrown, totals.crownCount, "crowns");
        case AccessState::CupLock: return needs(entry.minCup, totals.cupCount, "cups");
        case AccessState::DiamondLock: return needs(entry.minDiamond, totals.DiamondCount, "diamonds");
        case AccessState::Downloading: return "downloading";
        case AccessState::Playable: return "playable";
        case AccessState::Downloadable: return UnlockRules::isFree(entry) ? "free, downloads on a tap" : "downloads on a tap";
    }
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a new state lacks its case.
    return "?";
}

std::string CatalogueReport::format(const std::string& server, const std::vector<Category>& categories,
                                    const LevelCounts& totals) {
    std::string text = "content server: " + server + "\n";
    text += std::to_string(categories.size()) + " categories\n";
    char line[512];
    for (const Category& category : categories) {
        text += "\ncategory \"" + category.item.id + "\": " + category.item.name + "\n";
        text += "  song list: " + category.item.musicList + "\n";
        // Skips the table heading too; a list that came but is empty still gets its heading, with
        // no rows below.
        if (!category.listed) {
            text += "  the song list did not come or could not be used (see the log above)\n";
            continue;
        }
        std::snprintf(line, sizeof line, "  %6s  %-10s  %s\n", "id", "downloaded", "state / title");
        text += line;
        for (const Song& song : category.songs) {
            // A row is cut at the buffer's size. The title is appended separately below, so its
            // length is not bound by that.
            std::snprintf(line, sizeof line, "  %6d  %-10s  %s\n", song.entry.id,
                          song.entry.isMusicDownloaded() ? "yes" : "no", describe(song, totals).c_str());
            text += line;
            text += "                      " + song.entry.title + "\n";
        }
    }
    return text;
}

int CatalogueReport::run(Engine& engine, double seconds) {
    HeadlessBackend backend(engine);
    DownloadHelper& helper = DownloadHelper::createIn(engine.screens().persistent());
    backend.runFor(1.0 / 60);

    bool answered = false;
    std::vector<Category> categories;
    helper.startSequence(helper.fetchServerCategories([&](const std::vector<CategoryItem>& items) {
        for (const CategoryItem& item : items) categories.push_back(Category{.item = item});
        answered = true;
    }));
    // The result is not needed: after a timeout the vector is still empty, which leads to the
    // message and the 1 at the end.
    runUntil(backend, [&] { return answered; }, seconds);
    for (Category& category : categories) {
        bool done = false;
        // What the server lists now, not what the game would show without it.
        helper.startSequence(helper.fetchServerSongs(
            category.item.musicList,
            [&](const std::vector<MusicItemWrapper>& songs) {
                // A copy, because the downloaded mark is set from the files on this device and the
                // received list is const.
                for (MusicItemWrapper entry : songs) {
                    entry.setMusicDownloaded(DownloadHelper::checkMuiscFiles(entry));
                    category.songs.push_back(Song{.entry = entry});
                }
                // Set on success only, even for an empty list. The failure callback raises just
                // `done`, which ends the wait early and leaves the category unlisted.
                category.listed = true;
                done = true;
            },
            [&] { done = true; }));
        // The allowance starts afresh for each list: with 60 seconds and 4 categories, the five
        // waits can add up to 300 seconds.
        runUntil(backend, [&] { return done; }, seconds);
    }
    const LevelCounts totals = DBUtils::getAllMusicLevelCounts();
    for (Category& category : categories) {
        for (Song& song : category.songs) song.state = UnlockRules::accessState(song.entry, totals);
    }
    const std::string report = format(helper.addresses().base(), categories, totals);
    std::fwrite(report.data(), 1, report.size(), stdout);
    // Only the category list decides the status; a song list that failed shows in the report but
    // still gives 0.
    if (categories.empty()) {
        std::fprintf(stderr, "beatfall: the content server gave no usable category list\n");
        return 1;
    }
    return 0;
}

}  // namespace beatfall
