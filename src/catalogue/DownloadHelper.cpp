#include "catalogue/DownloadHelper.h"

#include <exception>

#include "catalogue/rules/ContentAnswerError.h"
#include "catalogue/rules/ServerAnswers.h"
#include "catalogue/rules/SongFilesCheck.h"
#include "catalogue/rules/StagedSong.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

// The class-wide instance lives in the game context, so each engine (and each test) has its own.
struct LiveHelper {
    DownloadHelper* helper = nullptr;
};

// A sequence that ends early (its screen went) takes its request with it.
struct CancelOnExit {
    WebRequest request;
    ~CancelOnExit() { request.cancel(); }
};

void logDropped(const std::string& what, const std::vector<std::string>& dropped) {
    for (const std::string& reason : dropped) Log::warning(what, ": dropped ", reason);
}

// Store faults are logged: a list still shows, a download still counts, even if the record could not be written.
template <class Write>
void writeRecord(const char* what, Write write) {
    try {
        write();
    } catch (const std::exception& error) {
        Log::error("cannot store the ", what, ": ", error.what());
    }
}

std::string pathText(const std::filesystem::path& path) { return path.string(); }

}  // namespace

DownloadHelper* DownloadHelper::Instance() {
    if (!GameContext::installed()) return nullptr;
    return GameContext::current().state<LiveHelper>().helper;
}

DownloadHelper& DownloadHelper::createIn(Scene& scene) {
    return scene.world().addChild(kNodeName).addComponent<DownloadHelper>();
}

void DownloadHelper::start() {
    LiveHelper& live = GameContext::current().state<LiveHelper>();
    if (live.helper != nullptr && live.helper != this) {
        node().destroy();
        return;
    }
    live.helper = this;
    engine().screens().keepAcrossScreens(node());
}

void DownloadHelper::onDestroy() {
    uwr_.cancel();
    if (!GameContext::installed()) return;
    LiveHelper& live = GameContext::current().state<LiveHelper>();
    if (live.helper == this) live.helper = nullptr;
}

ContentAddresses DownloadHelper::addresses() const {
    return ContentAddresses(engine().settings().text(ContentAddresses::kSetting));
}

Sequence DownloadHelper::getCategoriesIEnumerator(CategoriesCallback onSuccess, FailCallback onFail) {
    const std::vector<CategoryItem> stored = DBUtils::getCategories();
    if (!stored.empty()) onSuccess(stored);
    std::vector<CategoryItem> categories;
    // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
    Sequence fetch =
        fetchServerCategories([&categories](const std::vector<CategoryItem>& answer) { categories = answer; });
    co_await std::move(fetch);
    if (categories.empty()) {
        if (stored.empty()) onFail();
        co_return;
    }
    writeRecord("category list", [&] { DBUtils::addOrUpdateCategories(categories); });
    if (stored.empty()) onSuccess(categories);
}

Sequence DownloadHelper::fetchServerCategories(CategoriesCallback onAnswer) {
    const ContentAddresses server = addresses();
    if (!server.baseProblem().empty()) {
        Log::warning("categories: ", server.baseProblem());
        onAnswer({});
        co_return;
    }
    // Checked as the server's own addresses are: in a file:// catalogue, a link may lead out of it.
    std::string why;
    const std::optional<std::string> address = server.follow(server.categoryList(ContentAddresses::newNonce()), why);
    if (!address) {
        Log::warning("categories: ", why);
        onAnswer({});
        co_return;
    }
    CancelOnExit held{engine().web().get(*address, kListTimeouts, ServerAnswers::kMaxJsonBytes)};
    const WebRequest request = held.request;
    co_await request;
    std::vector<CategoryItem> categories;
    if (request.result().ok()) {
        try {
            std::vector<std::string> dropped;
            categories = ServerAnswers::categories(request.result().body, dropped);
            logDropped("category list", dropped);
            if (categories.empty()) Log::warning("the server's category list is empty; the stored one is kept");
        } catch (const ContentAnswerError& error) {
            Log::warning("the server's category list is not used: ", error.what());
        }
    }
    onAnswer(categories);
}

Sequence DownloadHelper::getFirstPageListIEnumerator(std::string url, SongsCallback onSuccess, FailCallback onFail) {
    std::string why;
    const std::optional<std::string> address = addresses().follow(url, why);
    if (!address) {
        Log::warning("song list: ", why);
        onFail();
        co_return;
    }
    CancelOnExit held{engine().web().get(ContentAddresses::withNonce(*address, ContentAddresses::newNonce()),
                                         kListTimeouts, ServerAnswers::kMaxJsonBytes)};
    const WebRequest request = held.request;
    co_await request;
    if (!request.result().ok()) {
        onFail();
        co_return;
    }
    std::vector<MusicItemWrapper> songs;
    try {
        std::vector<std::string> dropped;
        songs = ServerAnswers::songs(request.result().body, dropped);
        logDropped("song list " + *address, dropped);
    } catch (const ContentAnswerError& error) {
        Log::warning("the song list ", *address, " is not used: ", error.what());
        onFail();
        co_return;
    }
    writeRecord("song list", [&] { DBUtils::updateDBItems(songs); });
    onSuccess(songs);
}

Sequence DownloadHelper::downloadPreviewClip(PreviewCallback onSuccess, EntryCallback onFail, MusicItemWrapper entry) {
    cancelPreviewDownload();
    std::string why;
    const std::optional<std::string> address = addresses().follow(entry.previewUrl, why);
    if (!address) {
        Log::warning("preview of song ", entry.id, ": ", why);
        onFail(entry);
        co_return;
    }
    const WebRequest request = engine().web().getAudio(*address, kListTimeouts);
    uwr_ = request;
    co_await request;
    // Dropped (cancelled, or replaced by a later preview): it reports nothing.
    if (&uwr_.result() != &request.result()) co_return;
    uwr_ = WebRequest();
    if (request.result().ok()) {
        onSuccess(request.result().clip, entry);
    } else {
        onFail(entry);
    }
}

void DownloadHelper::cancelPreviewDownload() {
    uwr_.cancel();
    uwr_ = WebRequest();
}

bool DownloadHelper::startDownloadFullLevelData(const MusicItemWrapper& entry) {
    if (entry.id <= 0 || entry.id == MusicItemWrapper::kTutorialId) {
        Log::warning("song ", entry.id, " is not one to download (ids start at 2; 1 is the built-in tutorial)");
        return false;
    }
    if (currentDownloads.contains(entry.id)) return false;
    MusicItemWrapper& own = currentDownloads.emplace(entry.id, entry).first->second;
    own.setDownloadProgress(0);
    startSequence(DownloadFullLevelData(entry.id));
    return true;
}

const MusicItemWrapper* DownloadHelper::downloadOf(std::int32_t id) const {
    const auto found = currentDownloads.find(id);
    return found == currentDownloads.end() ? nullptr : &found->second;
}

// Level file, preview, full audio; each checked, then all three moved into place. The entry is looked up again
// after each wait: the map may have grown (references into it stay valid, but the sequence must not hold a copy).
Sequence DownloadHelper::DownloadFullLevelData(std::int32_t id) {
    const ContentAddresses server = addresses();
    std::string why;
    std::optional<ContentCache> cache;
    try {
        cache.emplace(ContentCache::onDevice());
    } catch (const std::exception& error) {
        fail(id, error.what());
        co_return;
    }
    const StagedSong staged(*cache, id);

    const std::optional<std::string> levelAddress = server.follow(currentDownloads.at(id).metadataUrl, why);
    if (!levelAddress) co_return fail(id, "level file: " + why);
    CancelOnExit levelHeld{engine().web().get(*levelAddress, kListTimeouts, ServerAnswers::kMaxJsonBytes)};
    const WebRequest levelRequest = levelHeld.request;
    co_await levelRequest;
    if (!levelRequest.result().ok()) co_return fail(id, levelRequest.result().error);
    const std::string levelText = levelRequest.result().body;
    std::optional<std::string> audioAddress;
    try {
        audioAddress = server.follow(SongFilesCheck::levelOf(levelText).musicUrl, why);
    } catch (const ContentAnswerError& error) {
        co_return fail(id, error.what());
    }
    if (!audioAddress) co_return fail(id, "audio: " + why);

    const std::optional<std::string> previewAddress = server.follow(currentDownloads.at(id).previewUrl, why);
    if (!previewAddress) co_return fail(id, "preview: " + why);
    CancelOnExit previewHeld{engine().web().getToFile(*previewAddress, staged.previewStaging(), kFileTimeouts)};
    const WebRequest preview = previewHeld.request;
    while (!preview.isDone()) {
        setProgress(currentDownloads.at(id), kPreviewShare * preview.progress());
        co_await nextFrame();
    }
    if (!preview.result().ok()) co_return fail(id, preview.result().error);
    if (std::string problem = SongFilesCheck::audioProblem(staged.previewStaging()); !problem.empty()) {
        staged.discard(false);
        co_return fail(id, "preview: " + problem);
    }

    CancelOnExit audioHeld{engine().web().getResumable(*audioAddress, staged.audioStaging(), kFileTimeouts)};
    const WebRequest audio = audioHeld.request;
    while (!audio.isDone()) {
        setProgress(currentDownloads.at(id), kPreviewShare + (1.0F - kPreviewShare) * audio.progress());
        co_await nextFrame();
    }
    if (!audio.result().ok()) {
        staged.discard(false);
        co_return fail(id, audio.result().error);
    }
    if (std::string problem = SongFilesCheck::audioProblem(staged.audioStaging()); !problem.empty()) {
        staged.discard(true);
        co_return fail(id, "audio: " + problem);
    }
    if (std::string error = staged.moveIntoPlace(levelText); !error.empty()) co_return fail(id, error);
    succeed(id);
}

void DownloadHelper::setProgress(MusicItemWrapper& entry, float progress) {
    if (entry.getDownloadProgress() == progress) return;
    entry.setDownloadProgress(progress);
    onDownloadProgressChanged_.notify(entry);
}

void DownloadHelper::fail(std::int32_t id, const std::string& why) {
    const auto found = currentDownloads.find(id);
    if (found == currentDownloads.end()) return;
    MusicItemWrapper entry = std::move(found->second);
    currentDownloads.erase(found);
    Log::warning("the download of song ", id, " failed; its previous files are kept: ", why);
    entry.setDownloadProgress(MusicItemWrapper::kProgressIdle);
    onDownloadFail_.notify(entry);
}

void DownloadHelper::succeed(std::int32_t id) {
    const auto found = currentDownloads.find(id);
    if (found == currentDownloads.end()) return;
    MusicItemWrapper entry = std::move(found->second);
    currentDownloads.erase(found);
    entry.setDownloadProgress(MusicItemWrapper::kProgressFinished);
    entry.setMusicDownloaded(true);
    writeRecord("downloaded song", [&] { DBUtils::insertMusicInDb(entry); });
    onDownloadSuccess_.notify(entry);
}

bool DownloadHelper::checkMuiscFiles(const MusicItemWrapper& entry) {
    try {
        return ContentCache::onDevice().hasSongFiles(entry.id);
    } catch (const std::exception& error) {
        Log::warning("cannot look at the cache: ", error.what());
        return false;
    }
}

void DownloadHelper::getDefaultConfig() { startSequence(startGetDefaultConfig()); }

Sequence DownloadHelper::startGetDefaultConfig() {
    const ContentAddresses server = addresses();
    if (!server.baseProblem().empty()) {
        Log::warning("configuration: ", server.baseProblem());
        co_return;
    }
    std::string why;
    const std::optional<std::string> address = server.follow(server.configuration(ContentAddresses::newNonce()), why);
    if (!address) {
        Log::warning("configuration: ", why);
        co_return;
    }
    const WebRequest request = engine().web().get(*address, kListTimeouts, ServerAnswers::kMaxJsonBytes);
    co_await request;
    if (!request.result().ok()) co_return;
    if (!ConfigData::saveConfig(request.result().body)) {
        Log::warning("the server's configuration was refused (no heart60Price, or not a configuration); the stored "
                     "one stays in force");
    }
}

WebRequest DownloadHelper::GetRemoteTexture(const std::string& url) {
    std::string why;
    const std::optional<std::string> address = addresses().follow(url, why);
    if (!address) {
        Log::warning("cover: ", why);
        return WebRequest();
    }
    return engine().web().getImage(*address, kListTimeouts);
}

std::string DownloadHelper::getCategoryDirectory() { return pathText(ContentCache::onDevice().categoryDirectory()); }
std::string DownloadHelper::getCoverDirectory() { return pathText(ContentCache::onDevice().coverDirectory()); }
std::string DownloadHelper::getMusicsDirectory() { return pathText(ContentCache::onDevice().musicsDirectory()); }
std::string DownloadHelper::getMusicsPreviewDirectory() {
    return pathText(ContentCache::onDevice().previewDirectory());
}
std::string DownloadHelper::getMusicsMetadataDirectory() {
    return pathText(ContentCache::onDevice().metadataDirectory());
}
std::string DownloadHelper::getCategoryCoverFullPath(const std::string& categoryId) {
    return pathText(ContentCache::onDevice().categoryCoverFile(categoryId));
}
std::string DownloadHelper::getMusicCoverFullPath(std::int32_t id) {
    return pathText(ContentCache::onDevice().coverFile(id));
}
std::string DownloadHelper::getMusicFileFullPath(std::int32_t id) {
    return pathText(ContentCache::onDevice().musicFile(id));
}
std::string DownloadHelper::getMusicPreviewFileFullPath(std::int32_t id) {
    return pathText(ContentCache::onDevice().previewFile(id));
}
std::string DownloadHelper::getMusicMetadataFullPath(std::int32_t id) {
    return pathText(ContentCache::onDevice().metadataFile(id));
}

}  // namespace beatfall
