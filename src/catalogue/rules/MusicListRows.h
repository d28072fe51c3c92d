#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/MusicItemWrapper.h"
#include "services/NativeAd.h"

namespace beatfall {

// The rows of a category's music list: the songs on the device first (newest first), then the header
// "دانلود نشده" above the songs still to download (in the server's order), with native ad rows among them.
class MusicListRows {
public:
    static constexpr const char* kNotDownloadedTitle = "دانلود نشده";
    // The first ad rows go at 5, 11 and 17; from there every 11 rows.
    static constexpr std::size_t kFirstAdRows[] = {5, 11, 17};
    static constexpr std::size_t kAdStep = 11;

    // The stored songs the server still lists come first, as stored (newest first, with their reward counts);
    // every other server song follows below the header, marked not downloaded. Stored songs the server no longer
    // lists are not shown.
    static std::vector<MusicItemWrapper> build(const std::vector<MusicItemWrapper>& server,
                                               const std::vector<MusicItemWrapper>& storedNewestFirst);
    // Puts an ad row at each ad index the list reaches; `nextAd` gives the next ad not yet used, or null (the index
    // still counts). An index past the end of the list is never used. Returns how many were inserted.
    static std::int32_t insertAds(std::vector<MusicItemWrapper>& rows,
                                  const std::function<std::shared_ptr<const NativeAd>()>& nextAd);
    // Songs among the rows that are not on the device, counted afresh.
    static std::int32_t notDownloadedCount(const std::vector<MusicItemWrapper>& rows);
    static std::optional<std::size_t> headerIndex(const std::vector<MusicItemWrapper>& rows);
    // The row of the song, or nullopt.
    static std::optional<std::size_t> indexOf(const std::vector<MusicItemWrapper>& rows, std::int32_t songId);
    // A scroll by `distance` units: the frames it takes (one for each 50 whole units, none below 50).
    static std::int32_t scrollFrames(float distance);
};

}  // namespace beatfall
