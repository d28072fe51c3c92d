#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/LevelCounts.h"
#include "game/SongFileDigests.h"
#include "services/NativeAd.h"

namespace beatfall {

// One song as the catalogue knows it: the server's description (where its files are, what opens it, its score
// ceiling) with the device's view of it (downloaded, download progress, preview, the player's rewards on it).
// Server song lists and the stored list of downloaded songs are lists of these; only the public fields travel.
class MusicItemWrapper {
public:
    // Row markers of the music list; never stored.
    static constexpr std::int32_t kHeaderRowId = -1;
    static constexpr std::int32_t kAdRowId = -2;
    static constexpr std::int32_t kLoadingRowId = -4;
    static constexpr std::int32_t kRetryRowId = -5;
    // The built-in song.
    static constexpr std::int32_t kTutorialId = 1;
    // Download progress: idle or failed, and finished; 0 to 1 while running.
    static constexpr float kProgressIdle = -1.0F;
    static constexpr float kProgressFinished = 1.1F;
    static constexpr std::int64_t kDefaultMsl = 30000;

    // The JSON form's fields, in its order.
    std::int32_t coinPrice = 0;
    std::int32_t id = 0;
    std::string leaderboardId;
    std::string metadataUrl;
    std::int32_t minCrown = 0;
    std::int32_t minCup = 0;
    std::int32_t minDiamond = 0;
    std::int32_t minScore = 0;
    std::int32_t minStar = 0;
    std::int64_t msl = kDefaultMsl;
    std::string previewUrl;
    std::string title;
    std::int32_t viedoNeeded = 0;
    // The song's files as published (size and SHA-256), when the list gives them: the key "files", written only
    // when one is known, so a list or store without them reads and writes as before.
    SongFileDigests files;

    MusicItemWrapper() = default;
    // An ad row of the music list.
    explicit MusicItemWrapper(std::shared_ptr<const NativeAd> nativeAd);

    void setMusicDownloaded(bool downloaded) { isDownloaded_ = downloaded; }
    bool isMusicDownloaded() const { return isDownloaded_; }
    void setIsDownloadingPreview(bool downloading) { isDownloadingPreview_ = downloading; }
    bool isDownloadingPreviewNow() const { return isDownloadingPreview_; }
    void setIsPlayingPreview(bool playing) { isPlayingPreview_ = playing; }
    bool isPlayingPreviewNow() const { return isPlayingPreview_; }
    void setDownloadProgress(float progress) { progress_ = progress; }
    float getDownloadProgress() const { return progress_; }
    void setLevel(const LevelCounts& levelCount) { levelCount_ = levelCount; }
    const LevelCounts& getLevel() const { return levelCount_; }
    const std::shared_ptr<const NativeAd>& getNativeAdResponseId() const { return nativeAd_; }

    // The thirteen JSON keys in declared order (msl as a 64-bit integer), then "files" when one is known.
    nlohmann::ordered_json toJsonValue() const;
    std::string toJson() const;
    // Starts from the defaults (so an entry reads as downloaded, progress idle); absent or null keys keep them,
    // unknown keys are ignored. Throws RecordFormatError for a value of the wrong kind or size.
    static MusicItemWrapper fromJsonValue(const nlohmann::json& value);
    static MusicItemWrapper fromJson(std::string_view text);

    // Equal in what travels: the JSON fields.
    bool sameRecordAs(const MusicItemWrapper& other) const;

private:
    bool isDownloaded_ = true;
    bool isDownloadingPreview_ = false;
    bool isPlayingPreview_ = false;
    LevelCounts levelCount_;
    std::shared_ptr<const NativeAd> nativeAd_;
    float progress_ = kProgressIdle;
};

}  // namespace beatfall
