// The music list's rows: the songs on the device first, the header above the rest, ad rows among them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/rules/MusicListRows.h"

namespace beatfall {
namespace {

// Leaves the downloaded flag at its default, which counts as downloaded; build() has to clear it
// for songs that go below the header.
MusicItemWrapper song(std::int32_t id) {
    MusicItemWrapper entry;
    entry.id = id;
    entry.title = "song " + std::to_string(id);
    return entry;
}

// Ids count up from 2, so songs(3) holds 2, 3 and 4.
std::vector<MusicItemWrapper> songs(std::int32_t count) {
    std::vector<MusicItemWrapper> list;
    for (std::int32_t id = 2; id < count + 2; ++id) list.push_back(song(id));
    return list;
}

std::vector<std::int32_t> idsOf(const std::vector<MusicItemWrapper>& rows) {
    std::vector<std::int32_t> ids;
    for (const MusicItemWrapper& row : rows) ids.push_back(row.id);
    return ids;
}

std::vector<std::size_t> adIndices(const std::vector<MusicItemWrapper>& rows) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == MusicItemWrapper::kAdRowId) indices.push_back(i);
    }
    return indices;
}

// Ads without end, or `limit` of them.
auto adSource(int limit = 1000) {
    // The counter lives inside the lambda, which is why it is mutable, and each call of adSource()
    // begins a new count. A null pointer is the answer for "no ad loaded", given from then on once
    // the limit is reached.
    return [limit, given = 0]() mutable -> std::shared_ptr<const NativeAd> {
        if (given >= limit) return nullptr;
        ++given;
        return std::make_shared<const NativeAd>(NativeAd{.id = "ad" + std::to_string(given)});
    };
}

TEST(MusicListRows, DownloadedSongsComeFirstNewestFirstThenTheHeaderAndTheRestInServerOrder) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> server;
        std::vector<std::int32_t> storedNewestFirst;
        std::vector<std::int32_t> rows;
    };
    const std::int32_t header = MusicItemWrapper::kHeaderRowId;
    // The order above the header comes from the stored list and the order below it from the
    // server's. With server 2, 3, 4, 5 and stored 5, 2 the rows are 5, 2, header, 3, 4. The header
    // appears only when something is left to put under it.
    const std::vector<Case> cases = {
        {"one of three downloaded", {2, 3, 4}, {3}, {3, header, 2, 4}},
        {"newest first, as stored", {2, 3, 4, 5}, {5, 2}, {5, 2, header, 3, 4}},
        {"all downloaded: no header", {2, 3}, {3, 2}, {3, 2}},
        {"none downloaded", {4, 2}, {}, {header, 4, 2}},
        {"a stored song the server no longer lists is not shown", {2, 3}, {9, 3}, {3, header, 2}},
        {"a song stored twice shows once", {2, 3}, {3, 3}, {3, header, 2}},
    };
    for (const Case& c : cases) {
        std::vector<MusicItemWrapper> server;
        for (std::int32_t id : c.server) server.push_back(song(id));
        std::vector<MusicItemWrapper> stored;
        for (std::int32_t id : c.storedNewestFirst) stored.push_back(song(id));
        const std::vector<MusicItemWrapper> rows = MusicListRows::build(server, stored);
        EXPECT_EQ(idsOf(rows), c.rows) << c.name;
        // Counted here by hand from the rows, so notDownloadedCount() is checked against an
        // independent result that leaves out the header.
        std::int32_t notDownloaded = 0;
        bool belowHeader = false;
        for (const MusicItemWrapper& row : rows) {
            if (row.id == header) {
                EXPECT_EQ(row.title, MusicListRows::kNotDownloadedTitle) << c.name;
                belowHeader = true;
                continue;
            }
            // The flag has to agree with the position: downloaded above the header, not downloaded
            // below it.
            EXPECT_EQ(row.isMusicDownloaded(), !belowHeader) << c.name << ", song " << row.id;
            if (belowHeader) ++notDownloaded;
        }
        EXPECT_EQ(MusicListRows::notDownloadedCount(rows), notDownloaded) << c.name;
    }
}

TEST(MusicListRows, AdRowsGoAtTheirIndicesAndNeverPastTheEnd) {
    struct Case {
        std::int32_t rows;
        int ads;
        std::vector<std::size_t> at;
    };
    // An index counts the ads already inserted, and an ad may close the list but not go beyond it.
    // With 36 songs, the ads at 5, 11, 17 and 28 make 40 rows, so index 39 is still inside and
    // gets a fifth ad.
    const std::vector<Case> cases = {
        {4, 1000, {}},   // 4 rows or fewer: none
        {5, 1000, {5}},  // the 5th index is the end of the list: the ad closes it
        {3, 1000, {}},
        {10, 1000, {5, 11}},          // 11 rows after the first: "more than 10" holds, index 11 is the end
        {30, 1000, {5, 11, 17, 28}},  // 34 rows then: index 39 is not reached
        {36, 1000, {5, 11, 17, 28, 39}},
        {30, 0, {}},       // no ads loaded: the rows stay as they were
        {30, 2, {5, 11}},  // the ads run out: the rest is left
    };
    for (const Case& c : cases) {
        std::vector<MusicItemWrapper> rows = songs(c.rows);
        const std::int32_t inserted = MusicListRows::insertAds(rows, adSource(c.ads));
        EXPECT_EQ(adIndices(rows), c.at) << c.rows << " rows, " << c.ads << " ads";
        EXPECT_EQ(inserted, static_cast<std::int32_t>(c.at.size()));
        // Ads are added between the songs and replace none of them.
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(c.rows) + c.at.size());
        EXPECT_EQ(MusicListRows::notDownloadedCount(rows), 0) << "songs() are downloaded; ads are no songs";
    }
}

TEST(MusicListRows, AMissingAdStillCountsItsIndex) {
    std::vector<MusicItemWrapper> rows = songs(30);
    int asked = 0;
    MusicListRows::insertAds(rows, [&]() -> std::shared_ptr<const NativeAd> {
        // The first ad is missing: the second goes at 11, not 5.
        return ++asked == 1 ? nullptr : std::make_shared<const NativeAd>();
    });
    EXPECT_EQ(adIndices(rows), (std::vector<std::size_t>{11, 17, 28}));
}

TEST(MusicListRows, ScrollFramesAreOnePerFiftyWholeUnits) {
    // The fraction is cut off and the direction ignored: 120 / 50 is 2.4 and gives 2 frames, as
    // does -120, while 49.9 gives none.
    const std::vector<std::pair<float, std::int32_t>> cases = {{45, 0},    {-45, 0}, {120, 2}, {-120, 2},
                                                               {49.9F, 0}, {50, 1},  {0, 0}};
    for (const auto& [distance, frames] : cases) EXPECT_EQ(MusicListRows::scrollFrames(distance), frames) << distance;
}

}  // namespace
}  // namespace beatfall
