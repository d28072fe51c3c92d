/*
 * Turns a category's songs into the flat list of rows that the music list shows. build() matches
 * the server's list with the stored one by song id, and insertAds() then edits the result in
 * place. An insertion shifts every row after it, so an index taken earlier from headerIndex() or
 * indexOf() must be looked up again. Nothing is kept between calls.
 */
#include "catalogue/rules/MusicListRows.h"

#include <cmath>
#include <unordered_set>

namespace beatfall {

std::vector<MusicItemWrapper> MusicListRows::build(const std::vector<MusicItemWrapper>& server,
                                                   const std::vector<MusicItemWrapper>& storedNewestFirst) {
    std::unordered_set<std::int32_t> listed;
    for (const MusicItemWrapper& entry : server) listed.insert(entry.id);
    std::vector<MusicItemWrapper> rows;
    std::unordered_set<std::int32_t> downloaded;
    for (const MusicItemWrapper& stored : storedNewestFirst) {
        // insert().second is false for an id already placed, so a song stored twice gets one row,
        // from its first and therefore newest entry.
        if (!listed.contains(stored.id) || !downloaded.insert(stored.id).second) continue;
        rows.push_back(stored);
        rows.back().setMusicDownloaded(true);
    }
    std::vector<MusicItemWrapper> rest;
    for (const MusicItemWrapper& entry : server) {
        if (downloaded.contains(entry.id)) continue;
        rest.push_back(entry);
        rest.back().setMusicDownloaded(false);
    }
    // When no server song is left to download, no header is added and the list ends with the
    // stored songs.
    if (!rest.empty()) {
        MusicItemWrapper header;
        header.id = MusicItemWrapper::kHeaderRowId;
        header.title = kNotDownloadedTitle;
        rows.push_back(std::move(header));
        rows.insert(rows.end(), rest.begin(), rest.end());
    }
    return rows;
}

std::int32_t MusicListRows::insertAds(std::vector<MusicItemWrapper>& rows,
                                      const std::function<std::shared_ptr<const NativeAd>()>& nextAd) {
    std::int32_t inserted = 0;
    auto insertAt = [&](std::size_t index) {
        if (index > rows.size()) return;
        if (std::shared_ptr<const NativeAd> ad = nextAd()) {
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), MusicItemWrapper(std::move(ad)));
            ++inserted;
        }
    };
    // Each index is used when the list has more rows than it less one ("more than 4" for 5).
    for (const std::size_t index : kFirstAdRows) {
        // Rows inserted so far count towards the size: 10 rows become 11 with the ad at 5, which
        // is just enough for index 11. With 4 rows, 4 + 1 <= 5 returns at once and the later
        // indexes are not tried either.
        if (rows.size() + 1 <= index) return inserted;
        insertAt(index);
    }
    // Then every 11 rows while the list reaches two rows short of the index, never past its end.
    for (std::size_t index = kFirstAdRows[2] + kAdStep; rows.size() + 2 >= index && index <= rows.size();
         index += kAdStep) {
        // The first index here is 17 + 11 = 28, then 39.
        insertAt(index);
    }
    return inserted;
}

std::int32_t MusicListRows::notDownloadedCount(const std::vector<MusicItemWrapper>& rows) {
    std::int32_t count = 0;
    for (const MusicItemWrapper& entry : rows) {
        if (entry.id > 0 && !entry.isMusicDownloaded()) ++count;
    }
    return count;
}

std::optional<std::size_t> MusicListRows::headerIndex(const std::vector<MusicItemWrapper>& rows) {
    return indexOf(rows, MusicItemWrapper::kHeaderRowId);
}

std::optional<std::size_t> MusicListRows::indexOf(const std::vector<MusicItemWrapper>& rows, std::int32_t songId) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == songId) return i;
    }
    return std::nullopt;
}

// The sign is dropped and the fraction is cut before the division: -149.9 gives 149 / 50 = 2.
std::int32_t MusicListRows::scrollFrames(float distance) { return static_cast<std::int32_t>(std::fabs(distance)) / 50; }

}  // namespace beatfall
