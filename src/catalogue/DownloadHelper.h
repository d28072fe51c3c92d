#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/StagedSong.h"
#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebTimeouts.h"
#include "game/CategoryItem.h"
#include "game/ContentCache.h"
#include "game/EventNotification.h"
#include "game/FileDigest.h"
#include "game/MusicItemWrapper.h"

namespace beatfall {

class Scene;
struct MusicItem;

// The game's one client of the content server and the owner of the songs' file cache. It fetches the category
// list and a category's song list, downloads a song's level file, preview and full audio as one chain with
// progress, streams a preview for a song not on the device, fetches the remote configuration and says where each
// cached file lives. One lives for the whole run, made with the start-up screen and kept across screens, so the
// downloads it starts outlive the screen that asked.
//
// The server is not trusted (ContentAddresses, ServerAnswers, SongFilesCheck). A chain puts its three files
// together under staging names, checks them, and only then moves them into place: a failed or cut-off chain
// leaves the song's previous files as they were, and an audio download cut off is continued by the next chain
// with a range request. The chain works on its own copy of the entry and tells listeners by that copy (its id),
// since rows are recycled and screens destroyed while it runs.
//
// The list and preview sequences are run by the caller's component, so that a screen that goes stops them and is
// never called back; the download chains and the configuration fetch run here.
class DownloadHelper : public Component {
public:
    static constexpr const char* kNodeName = "DownloadHelper";
    // The preview weighs a tenth of a chain's progress, the full audio the rest; they come side by side.
    static constexpr float kPreviewShare = 0.1F;
    static constexpr std::int64_t kSlowestBytesPerSecond = 1024;
    // Lists and the configuration: small answers, a bounded wait.
    static constexpr WebTimeouts kListTimeouts{.connect = std::chrono::seconds(10),
                                               .total = std::chrono::seconds(60),
                                               .lowSpeedBytesPerSecond = kSlowestBytesPerSecond,
                                               .lowSpeedWindow = std::chrono::seconds(30)};
    // Audio: as long as it keeps coming at 1 KiB/s or more.
    static constexpr WebTimeouts kFileTimeouts{.connect = std::chrono::seconds(10),
                                               .total = std::chrono::milliseconds(0),
                                               .lowSpeedBytesPerSecond = kSlowestBytesPerSecond,
                                               .lowSpeedWindow = std::chrono::seconds(30)};

    // A preview or full audio the song list gives no size for stops here (an endless answer must not fill the
    // disk): an hour at 320 kbit/s is 144 MB. The setting overrides it.
    static constexpr std::uint64_t kDefaultMaxSongFileBytes = 256ULL * 1024 * 1024;
    static constexpr const char* kMaxSongFileBytesSetting = "maxSongFileBytes";
    // A cover is a small JPEG; an endless answer stops here.
    static constexpr std::uint64_t kMaxCoverBytes = 16 * 1024 * 1024;

    using CategoriesCallback = std::function<void(const std::vector<CategoryItem>&)>;
    using SongsCallback = std::function<void(const std::vector<MusicItemWrapper>&)>;
    using FailCallback = std::function<void()>;
    using PreviewCallback = std::function<void(std::shared_ptr<const AudioClip>, const MusicItemWrapper&)>;
    using EntryCallback = std::function<void(const MusicItemWrapper&)>;

    // The live helper, or null.
    static DownloadHelper* Instance();
    // Makes a helper on its own node, named "DownloadHelper", under the scene's world.
    static DownloadHelper& createIn(Scene& scene);

    void start() override;
    void onDestroy() override;

    // The stored list at once when there is one, else the server's when it comes; a good answer replaces the
    // stored list for the next visit, an empty or unusable one never does. `onFail` only when there was nothing
    // to show.
    Sequence getCategoriesIEnumerator(CategoriesCallback onSuccess, FailCallback onFail);
    // Only the server's list, nothing stored or read from the store: empty when the server gave none to use.
    Sequence fetchServerCategories(CategoriesCallback onAnswer);
    // A category's song list (`url` is its musicList), in the server's order, the songs of the list last fetched
    // that are still on the device after them (StoredSongLists); that last list when the server fails. The player's
    // own songs for PlayerLibrary's list.
    Sequence getFirstPageListIEnumerator(std::string url, SongsCallback onSuccess, FailCallback onFail);
    // Only the server's list, nothing stored kept or shown; the stored songs take the server's description.
    Sequence fetchServerSongs(std::string url, SongsCallback onSuccess, FailCallback onFail);
    // Streams the preview into memory (nothing is cached), as the one preview request: a later one drops it, and
    // a dropped request reports nothing.
    Sequence downloadPreviewClip(PreviewCallback onSuccess, EntryCallback onFail, MusicItemWrapper entry);
    void cancelPreviewDownload();
    // A preview stream is in flight.
    bool isStreamingPreview() const { return uwr_.valid() && !uwr_.isDone(); }

    // Starts the chain of the entry's three files unless one runs for its id, or the id is reserved (0 or less,
    // the built-in tutorial's); false then.
    bool startDownloadFullLevelData(const MusicItemWrapper& entry);
    // A song whose chain runs: it cannot be started.
    bool isDownloading(std::int32_t id) const { return currentDownloads.contains(id); }
    // The chain's own copy of a running download (its progress), or null.
    const MusicItemWrapper* downloadOf(std::int32_t id) const;
    // The song's audio, level file and preview are all on the device.
    static bool checkMuiscFiles(const MusicItemWrapper& entry);

    // Fetches the remote configuration and offers it to ConfigData (which refuses one without heart60Price).
    void getDefaultConfig();
    // One cover by address (a server's address, checked first): an image request, Cancelled when refused.
    WebRequest GetRemoteTexture(const std::string& url);

    EventNotification<MusicItemWrapper>& onDownloadFail() { return onDownloadFail_; }
    EventNotification<MusicItemWrapper>& onDownloadSuccess() { return onDownloadSuccess_; }
    // The entry carries the new progress (getDownloadProgress()).
    EventNotification<MusicItemWrapper>& onDownloadProgressChanged() { return onDownloadProgressChanged_; }

    // The most a preview or audio the song list gives no size for may hold (the setting `maxSongFileBytes`).
    std::uint64_t maxSongFileBytes() const;

    // The content server of this run, from the `contentBaseUrl` setting.
    ContentAddresses addresses() const;

    // Where the cached files live (each folder made when missing).
    static std::string getCategoryDirectory();
    static std::string getCoverDirectory();
    static std::string getMusicsDirectory();
    static std::string getMusicsPreviewDirectory();
    static std::string getMusicsMetadataDirectory();
    static std::string getCategoryCoverFullPath(const std::string& categoryId);
    static std::string getMusicCoverFullPath(std::int32_t id);
    static std::string getMusicFileFullPath(std::int32_t id);
    static std::string getMusicPreviewFileFullPath(std::int32_t id);
    static std::string getMusicMetadataFullPath(std::int32_t id);

    // Songs whose chain runs, by id: the chain's own copies.
    std::map<std::int32_t, MusicItemWrapper> currentDownloads;

private:
    // How a staged preview or audio turned out.
    struct StagedAudio {
        std::string problem;
        double seconds = 0;
        // It is not the file the song list gives.
        bool digestDiffers = false;
        // The transfer was cut off: what came stays, to be continued.
        bool keepForResume = false;
        void fail(std::string why) { problem = std::move(why); }
    };

    Sequence DownloadFullLevelData(std::int32_t id);
    static std::string levelProblem(const WebResult& answer, const std::optional<FileDigest>& published,
                                    MusicItem& level);
    WebRequest startAudio(const std::string& address, const StagedSong& staged,
                          const std::optional<FileDigest>& published);
    // `started` is the first try's request, already running.
    Sequence fetchStagedAudio(std::int32_t id, WebRequest started, const StagedSong& staged,
                              std::optional<FileDigest> published, StagedAudio& check);
    Sequence checkStagedAudio(std::filesystem::path file, std::optional<FileDigest> published, StagedAudio& check);
    static std::uint64_t capOf(const std::optional<FileDigest>& published, std::uint64_t otherwise);
    Sequence startGetDefaultConfig();
    void setProgress(MusicItemWrapper& entry, float progress);
    void fail(std::int32_t id, const std::string& why);
    void succeed(std::int32_t id);

    WebRequest uwr_;
    EventNotification<MusicItemWrapper> onDownloadFail_;
    EventNotification<MusicItemWrapper> onDownloadSuccess_;
    EventNotification<MusicItemWrapper> onDownloadProgressChanged_;
};

}  // namespace beatfall
