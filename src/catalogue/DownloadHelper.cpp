/*
 * Fetches the catalogue and the songs through addresses that ContentAddresses has accepted:
 * category and song lists, previews, covers, the configuration and whole songs. Lists fall back on
 * stored ones when the server gives none. Each song downloads in one sequence:
 * startDownloadFullLevelData enters it in currentDownloads, DownloadFullLevelData stages and
 * checks its files, and succeed or fail takes the entry out and notifies the listeners. The helper
 * registers itself in start and withdraws in onDestroy, and its sequences run on it, waiting by
 * frames or requests.
 */
#include "catalogue/DownloadHelper.h"

#include <algorithm>
#include <exception>

#include "catalogue/rules/ContentAnswerError.h"
#include "catalogue/rules/PlayerLibrary.h"
#include "catalogue/rules/ServerAnswers.h"
#include "catalogue/rules/SongFilesCheck.h"
#include "catalogue/rules/StagedSong.h"
#include "catalogue/rules/StoredSongLists.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioLoad.h"
#include "engine/net/FileFlush.h"
#include "engine/net/ResumableFile.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/FileDigestReader.h"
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
    // Runs on the ordinary way out as well, when the request has already ended. Copies of a
    // WebRequest refer to the same transfer, so a sequence can wait on a copy of the held one.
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

// Null without an installed context, before a helper has started and after it is destroyed, so
// callers test the result.
DownloadHelper* DownloadHelper::Instance() {
    if (!GameContext::installed()) return nullptr;
    return GameContext::current().state<LiveHelper>().helper;
}

// The new helper registers itself in start, not here.
DownloadHelper& DownloadHelper::createIn(Scene& scene) {
    return scene.world().addChild(kNodeName).addComponent<DownloadHelper>();
}

void DownloadHelper::start() {
    LiveHelper& live = GameContext::current().state<LiveHelper>();
    // A second helper removes its own node and leaves the first in force. onDestroy compares the
    // pointer for the same reason: the end of the second must not clear the entry of the first.
    if (live.helper != nullptr && live.helper != this) {
        node().destroy();
        return;
    }
    live.helper = this;
    engine().screens().keepAcrossScreens(node());
}

void DownloadHelper::onDestroy() {
    // No CancelOnExit holds the preview's request, so it is cancelled here.
    uwr_.cancel();
    if (!GameContext::installed()) return;
    LiveHelper& live = GameContext::current().state<LiveHelper>();
    if (live.helper == this) live.helper = nullptr;
}

// Built from the setting on each call, so a changed setting counts from the next call. A sequence
// that keeps the result in a local stays with one server to its end.
ContentAddresses DownloadHelper::addresses() const {
    return ContentAddresses(engine().settings().text(ContentAddresses::kSetting));
}

Sequence DownloadHelper::getCategoriesIEnumerator(CategoriesCallback onSuccess, FailCallback onFail) {
    // Two lists with two jobs: shown decides whether a failure is reported, stored whether the
    // server's list is displayed now. With a stored list the newer one is only written; with
    // nothing but the player's own songs, onSuccess runs a second time with the server's
    // categories added.
    const std::vector<CategoryItem> stored = DBUtils::getCategories();
    // The player's own songs show at once, whether or not a server answers.
    const std::vector<CategoryItem> shown = PlayerLibrary::withLibrary(stored);
    if (!shown.empty()) onSuccess(shown);
    std::vector<CategoryItem> categories;
    // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
    Sequence fetch =
        fetchServerCategories([&categories](const std::vector<CategoryItem>& answer) { categories = answer; });
    co_await std::move(fetch);
    if (categories.empty()) {
        if (shown.empty()) onFail();
        co_return;
    }
    writeRecord("category list", [&] { DBUtils::addOrUpdateCategories(categories); });
    if (stored.empty()) onSuccess(PlayerLibrary::withLibrary(categories));
}

// Every outcome is reported through onAnswer, once, with an empty list for a refused address, a
// failed request or an unusable answer. The caller therefore needs no second callback.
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

// The url comes by value because the coroutine still needs it after its first wait, when the
// caller's string may be gone.
Sequence DownloadHelper::getFirstPageListIEnumerator(std::string url, SongsCallback onSuccess, FailCallback onFail) {
    // The player's own list is answered without a request, and an empty one counts as a failure.
    if (PlayerLibrary::isLibraryList(url)) {
        const std::vector<MusicItemWrapper> songs = PlayerLibrary::songs();
        if (songs.empty()) {
            onFail();
        } else {
            onSuccess(songs);
        }
        co_return;
    }
    // The optional tells no answer from an answer without songs: an empty server list is still
    // remembered and shown, while an empty stored one ends in onFail. The fail callback can do
    // nothing, since fetched then stays unset.
    std::optional<std::vector<MusicItemWrapper>> fetched;
    // Named, not temporaries of the co_await: g++ 12 destroys such temporaries twice in a coroutine.
    Sequence fetch = fetchServerSongs(
        url, [&fetched](const std::vector<MusicItemWrapper>& songs) { fetched = songs; }, [] {});
    co_await std::move(fetch);
    if (fetched) {
        onSuccess(StoredSongLists::remember(url, *fetched));
        co_return;
    }
    // Offline, or a server that fails: the list last fetched, when there is one.
    const std::optional<std::vector<MusicItemWrapper>> last = StoredSongLists::lastOf(url);
    if (last && !last->empty()) {
        onSuccess(*last);
    } else {
        onFail();
    }
}

Sequence DownloadHelper::fetchServerSongs(std::string url, SongsCallback onSuccess, FailCallback onFail) {
    std::string why;
    const std::optional<std::string> address = addresses().follow(url, why);
    if (!address) {
        Log::warning("song list: ", why);
        onFail();
        co_return;
    }
    // The nonce goes only into the address that is sent. The caller remembers the list under the
    // plain url, which stays the same from one visit to the next.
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
    // The earlier preview is dropped before the new address is looked at, so it stops even when
    // the new one is refused.
    cancelPreviewDownload();
    std::string why;
    const std::optional<std::string> address = addresses().follow(entry.previewUrl, why);
    if (!address) {
        Log::warning("preview of song ", entry.id, ": ", why);
        onFail(entry);
        co_return;
    }
    const WebRequest request =
        engine().web().getAudio(*address, kListTimeouts, capOf(entry.files.preview, maxSongFileBytes()));
    // uwr_ and request now share one transfer, so after the wait their results are the same object
    // unless uwr_ was replaced meanwhile.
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
    // The empty request is what tells a waiting downloadPreviewClip that it was dropped. With the
    // cancel alone both results would still be the same object, and the sequence would report a
    // failure.
    uwr_ = WebRequest();
}

bool DownloadHelper::startDownloadFullLevelData(const MusicItemWrapper& entry) {
    if (entry.id <= 0 || entry.id == MusicItemWrapper::kTutorialId) {
        Log::warning("song ", entry.id, " is not one to download (ids start at 2; 1 is the built-in tutorial)");
        return false;
    }
    // A song under way is refused, so two chains do not write the same staging files.
    if (currentDownloads.contains(entry.id)) return false;
    // The map gets its own copy of the entry. Its progress is 0 before the sequence starts, so
    // setProgress tells the listeners nothing until the value leaves 0.
    MusicItemWrapper& own = currentDownloads.emplace(entry.id, entry).first->second;
    own.setDownloadProgress(0);
    startSequence(DownloadFullLevelData(entry.id));
    return true;
}

// The pointer leads into currentDownloads and is invalid once the song succeeds or fails, so it
// should not be kept across frames.
const MusicItemWrapper* DownloadHelper::downloadOf(std::int32_t id) const {
    const auto found = currentDownloads.find(id);
    return found == currentDownloads.end() ? nullptr : &found->second;
}

// The level file and the preview side by side, the full audio as soon as the level file names it; each checked (the
// preview while the audio still comes), then all three moved into place. A chain that fails drops its staged preview
// and cancels what still runs. The entry is looked up again after each wait: the map may have grown (references into
// it stay valid, but the sequence must not hold a copy).
Sequence DownloadHelper::DownloadFullLevelData(std::int32_t id) {
    const ContentAddresses server = addresses();
    // Copied, so one set of digests serves the whole chain, whatever happens to the map during the
    // waits.
    const SongFileDigests published = currentDownloads.at(id).files;
    std::string why;
    std::optional<ContentCache> cache;
    // Opening the cache can throw. An exception that escaped would leave the entry in
    // currentDownloads, and that song would be refused from then on.
    try {
        cache.emplace(ContentCache::onDevice());
    } catch (const std::exception& error) {
        fail(id, error.what());
        co_return;
    }
    const StagedSong staged(*cache, id);

    // Both addresses are settled before either request starts, so a refused one costs no transfer.
    const std::optional<std::string> levelAddress = server.follow(currentDownloads.at(id).metadataUrl, why);
    if (!levelAddress) co_return fail(id, "level file: " + why);
    const std::optional<std::string> previewAddress = server.follow(currentDownloads.at(id).previewUrl, why);
    if (!previewAddress) co_return fail(id, "preview: " + why);
    // The level file stays in memory, because it is parsed here and its text is handed to
    // moveIntoPlace at the end. The preview goes straight to its staging file.
    CancelOnExit levelHeld{
        engine().web().get(*levelAddress, kListTimeouts, capOf(published.level, ServerAnswers::kMaxJsonBytes))};
    CancelOnExit previewHeld{engine().web().getToFile(*previewAddress, staged.previewStaging(), kFileTimeouts,
                                                      capOf(published.preview, maxSongFileBytes()))};
    const WebRequest levelRequest = levelHeld.request;
    const WebRequest preview = previewHeld.request;
    // Waits for the level file alone; the preview may end before it or run on into the next loop.
    while (!levelRequest.isDone()) {
        setProgress(currentDownloads.at(id), kPreviewShare * preview.progress());
        co_await nextFrame();
    }
    MusicItem level;
    if (std::string problem = levelProblem(levelRequest.result(), published.level, level); !problem.empty()) {
        // false spares the staged audio, which may be the partial file of an earlier try that the
        // next one can continue.
        staged.discard(false);
        co_return fail(id, problem);
    }
    const std::string levelText = levelRequest.result().body;
    const std::optional<std::string> audioAddress = server.follow(level.musicUrl, why);
    if (!audioAddress) {
        staged.discard(false);
        co_return fail(id, "audio: " + why);
    }
    CancelOnExit audioHeld{startAudio(*audioAddress, staged, published.music)};

    while (!preview.isDone()) {
        // The preview counts for kPreviewShare of the bar and the audio for the rest; the level
        // file does not count. With a share of 0.2, a half-loaded preview beside a quarter of the
        // audio gives 0.1 + 0.2 = 0.3.
        setProgress(currentDownloads.at(id),
                    kPreviewShare * preview.progress() + (1.0F - kPreviewShare) * audioHeld.request.progress());
        co_await nextFrame();
    }
    StagedAudio previewCheck;
    if (preview.result().ok()) {
        Sequence checkPreview = checkStagedAudio(staged.previewStaging(), published.preview, previewCheck);
        co_await std::move(checkPreview);
        if (!previewCheck.problem.empty()) previewCheck.problem = "preview: " + previewCheck.problem;
    } else {
        previewCheck.fail(preview.result().error);
    }
    // A bad preview ends the chain even when the audio is good, since the three files take their
    // places together.
    if (!previewCheck.problem.empty()) {
        // The audio that came beside it goes too, once its transfer has let go of the file.
        audioHeld.request.cancel();
        staged.discard(true);
        co_return fail(id, previewCheck.problem);
    }

    StagedAudio audioCheck;
    // Takes over the transfer that is already running. audioCheck is filled by reference, which
    // holds because this coroutine's frame stays alive while it waits.
    Sequence fetchAudio = fetchStagedAudio(id, audioHeld.request, staged, published.music, audioCheck);
    co_await std::move(fetchAudio);
    if (audioCheck.problem.empty()) {
        // The length is set only after a complete decode, so it is compared with the level's only
        // when the audio has passed.
        if (std::string problem = SongFilesCheck::lengthProblem(level, audioCheck.seconds); !problem.empty()) {
            audioCheck.problem = "audio: " + problem;
        }
    }
    if (!audioCheck.problem.empty()) {
        staged.discard(!audioCheck.keepForResume);
        co_return fail(id, audioCheck.problem);
    }
    // Up to here the chain has written to staging files, so an earlier failure leaves the song's
    // previous files as they were.
    if (std::string error = staged.moveIntoPlace(levelText); !error.empty()) co_return fail(id, error);
    succeed(id);
}

// Why the level file that came is not the song's, or empty with `level` read from it.
std::string DownloadHelper::levelProblem(const WebResult& answer, const std::optional<FileDigest>& published,
                                         MusicItem& level) {
    if (!answer.ok()) return answer.error;
    // The digest is compared with the raw bytes before they are parsed. Without a published one,
    // the parse is the only test.
    if (published) {
        if (std::string mismatch = published->mismatchOf(FileDigest::ofBytes(answer.body)); !mismatch.empty()) {
            return "level file: " + mismatch;
        }
    }
    try {
        level = SongFilesCheck::levelOf(answer.body);
    } catch (const ContentAnswerError& error) {
        return error.what();
    }
    return {};
}

// Serves both the first fetch and the one from the start, so both use the same staging file,
// timeouts and size limit.
WebRequest DownloadHelper::startAudio(const std::string& address, const StagedSong& staged,
                                      const std::optional<FileDigest>& published) {
    return engine().web().getResumable(address, staged.audioStaging(), kFileTimeouts,
                                       capOf(published, maxSongFileBytes()));
}

// The full audio into its staging file, then checked. A resumed file that is not the published one may be two
// versions spliced together: it is fetched once more from its start before the chain gives up.
Sequence DownloadHelper::fetchStagedAudio(std::int32_t id, WebRequest started, const StagedSong& staged,
                                          std::optional<FileDigest> published, StagedAudio& check) {
    // At most two rounds. Each begins with a fresh check, so the verdict on the first file does
    // not carry over to the second.
    for (bool firstTry = true;; firstTry = false) {
        check = StagedAudio{};
        CancelOnExit audioHeld{firstTry ? started : startAudio(started.url(), staged, published)};
        const WebRequest audio = audioHeld.request;
        while (!audio.isDone()) {
            // The preview is whole by now, so the bar runs from kPreviewShare to 1. A second round
            // sets it back to kPreviewShare.
            setProgress(currentDownloads.at(id), kPreviewShare + (1.0F - kPreviewShare) * audio.progress());
            co_await nextFrame();
        }
        if (!audio.result().ok()) {
            check.problem = audio.result().error;
            // A transfer that broke off keeps what has come, so a later try can continue it.
            check.keepForResume = true;
            co_return;
        }
        // On the disk before it takes its place; the flush runs while it is checked.
        FileFlush flush(staged.audioStaging());
        Sequence checkAudio = checkStagedAudio(staged.audioStaging(), published, check);
        co_await std::move(checkAudio);
        // Waited for even when the check has failed, so the flush is not still at work on the file
        // when the caller discards it or the next round fetches it again.
        co_await until([&flush] { return flush.isDone(); });
        if (check.problem.empty() && !flush.error().empty()) {
            check.problem = flush.error();
            // The content has passed its check and only the flush failed, so the file is worth
            // keeping.
            check.keepForResume = true;
            co_return;
        }
        // A second fetch needs all three: a differing digest, the first round, and a transfer
        // continued from beyond byte 0. A file loaded from byte 0 cannot be a splice, so its
        // mismatch is final.
        if (check.problem.empty() || !check.digestDiffers || !firstTry || audio.resumedFrom() == 0) {
            if (!check.problem.empty()) check.problem = "audio: " + check.problem;
            co_return;
        }
        Log::warning("song ", id, ": the continued audio is not the published file; fetching it whole again");
        // Without this the next round would continue the same spliced file instead of starting at
        // byte 0.
        ResumableFile::forget(staged.audioStaging());
    }
}

// The file's size and SHA-256 against the song list's (a slice a frame), else its first bytes; then a decode to
// its end in the background.
Sequence DownloadHelper::checkStagedAudio(std::filesystem::path file, std::optional<FileDigest> published,
                                          StagedAudio& check) {
    if (published) {
        FileDigestReader reader(file);
        while (!reader.readMore()) co_await nextFrame();
        if (!reader.problem().empty()) co_return check.fail(file.filename().string() + " " + reader.problem());
        if (std::string mismatch = published->mismatchOf(reader.digest()); !mismatch.empty()) {
            // A file that cannot be read or does not decode leaves this flag unset, so neither
            // leads to a second fetch.
            check.digestDiffers = true;
            co_return check.fail(file.filename().string() + " is not the published file: " + mismatch);
        }
    } else if (std::string problem = SongFilesCheck::audioProblem(file); !problem.empty()) {
        co_return check.fail(problem);
    }
    // Done after a matching digest too: the digest shows that the bytes are the published ones,
    // not that they decode.
    auto decode = std::make_unique<AudioLoad>(file, AudioLoad::Kind::Checked);
    co_await until([&decode] { return decode->isDone(); });
    if (!decode->clip()) co_return check.fail("it does not decode to its end: " + decode->error());
    check.seconds = decode->clip()->lengthSeconds();
}

// The published size is itself the limit: a file listed with 5000000 bytes may bring no more than
// that, whatever the general limit is. No digest, or a size of 0 or less, gives the other limit.
std::uint64_t DownloadHelper::capOf(const std::optional<FileDigest>& published, std::uint64_t otherwise) {
    // A size of 0 would read as no cap at all; the digest refuses such a file in any case.
    return published && published->size > 0 ? static_cast<std::uint64_t>(published->size) : otherwise;
}

std::uint64_t DownloadHelper::maxSongFileBytes() const {
    // Beyond what any disk holds a value means no more than that (and stays within what the conversion takes).
    constexpr double kLargest = 1e18;
    const double setting =
        engine().settings().number(kMaxSongFileBytesSetting, static_cast<double>(kDefaultMaxSongFileBytes));
    // Written as a negation so that a NaN, which fails every comparison, gets the default as well;
    // so do 0, 0.5 and negative values. A setting of 1e30 is cut to 1e18, which fits in 64 bits.
    if (!(setting >= 1)) return kDefaultMaxSongFileBytes;
    return static_cast<std::uint64_t>(std::min(setting, kLargest));
}

void DownloadHelper::setProgress(MusicItemWrapper& entry, float progress) {
    // The waiting loops call this each frame, but listeners hear only of a changed value.
    if (entry.getDownloadProgress() == progress) return;
    entry.setDownloadProgress(progress);
    onDownloadProgressChanged_.notify(entry);
}

// The calling sequence has to end after this, because currentDownloads.at(id) throws once the
// entry is gone.
void DownloadHelper::fail(std::int32_t id, const std::string& why) {
    const auto found = currentDownloads.find(id);
    if (found == currentDownloads.end()) return;
    // Moved out and erased before the listeners run, so one of them can start the same song again
    // at once without being refused as already under way.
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
    // The entry is marked as finished and downloaded before it is stored, so the record and the
    // listeners get the same state.
    entry.setDownloadProgress(MusicItemWrapper::kProgressFinished);
    entry.setMusicDownloaded(true);
    writeRecord("downloaded song", [&] { DBUtils::insertMusicInDb(entry); });
    onDownloadSuccess_.notify(entry);
}

// A cache that cannot be opened counts as one without the song's files.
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
    // A failed request ends here without a log line, and saveConfig is not called.
    if (!request.result().ok()) co_return;
    if (!ConfigData::saveConfig(request.result().body)) {
        Log::warning("the server's configuration was refused (no heart60Price, or not a configuration); the stored "
                     "one stays in force");
    }
}

// Starts the transfer and leaves the waiting to the caller. A refused address gives an empty
// request, not an exception.
WebRequest DownloadHelper::GetRemoteTexture(const std::string& url) {
    std::string why;
    const std::optional<std::string> address = addresses().follow(url, why);
    if (!address) {
        Log::warning("cover: ", why);
        return WebRequest();
    }
    return engine().web().getImage(*address, kListTimeouts, kMaxCoverBytes);
}

// Opening the cache can throw, and these path getters let the exception through, unlike
// checkMuiscFiles. A caller that must go on without a folder catches it, as the category tile
// does.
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
