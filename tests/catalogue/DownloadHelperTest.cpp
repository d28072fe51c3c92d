/*
 * Drives the download helper through lists, song chains, previews, covers and configuration,
 * against a local HTTP server and once against a file address. A test shapes the catalogue or the
 * server's behaviour, fetches a song's entry from the list, runs its chain and then checks the
 * notifications, the cache files and the requests the server saw. The fixture gathers the
 * notifications per song id in one map that outlives a single download, so a test clears it before
 * it downloads the same song again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CatalogueFolder.h"
#include "CatalogueServer.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "catalogue/ListSongDownloads.h"
#include "catalogue/rules/ContentAddresses.h"
#include "economy/rules/DBUtils.h"
#include "engine/net/ResumableFile.h"
#include "game/ConfigData.h"
#include "game/FileDigest.h"
#include "level/rules/MusicItem.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using testing::CatalogueFolder;
using testing::CatalogueServer;
using ::testing::ElementsAre;
using testing::readFile;

// Keeps the list's order, so that comparing with ElementsAre checks the order as well as the
// members.
std::vector<std::int32_t> idsOf(const std::vector<MusicItemWrapper>& songs) {
    std::vector<std::int32_t> ids;
    for (const auto& song : songs) ids.push_back(song.id);
    return ids;
}

// What one chain told its listeners.
struct ChainLog {
    // One value for each progress notification, in the order of arrival; the value that comes with
    // the end of the chain goes to finalProgress instead.
    std::vector<float> progress;
    int successes = 0;
    int failures = 0;
    float finalProgress = 0;
    // Stays true once a chain has ended, so a log that is not cleared would end the wait for the
    // next chain at once.
    bool done() const { return successes + failures > 0; }
};

// The download helper of a run over a catalogue served by cpp-httplib on 127.0.0.1, with the same helper
// reachable over file:// by switching the base.
class Downloads : public ::testing::Test {
protected:
    // The base address is set before the helper exists, and a few frames run before the first
    // subscription. The handlers then sort what they hear by song id; a song's log comes into
    // being with its first notification.
    Downloads() : server(folder) {
        useBase(server.base());
        helper = &DownloadHelper::createIn(harness.engine().screens().persistent());
        harness.runFor(0.05);
        subscriptions.push_back(helper->onDownloadProgressChanged().subscribe([this](const MusicItemWrapper& entry) {
            chains[entry.id].progress.push_back(entry.getDownloadProgress());
        }));
        subscriptions.push_back(helper->onDownloadSuccess().subscribe([this](const MusicItemWrapper& entry) {
            ++chains[entry.id].successes;
            chains[entry.id].finalProgress = entry.getDownloadProgress();
        }));
        subscriptions.push_back(helper->onDownloadFail().subscribe([this](const MusicItemWrapper& entry) {
            ++chains[entry.id].failures;
            chains[entry.id].finalProgress = entry.getDownloadProgress();
        }));
    }

    // Changes just the setting. The helper stays the same, so a test can switch to a dead port or
    // to the file address between two fetches.
    void useBase(const std::string& base) { harness.engine().settings().set(ContentAddresses::kSetting, base); }

    // Web transfers take real time; the frames around them are simulated.
    bool runUntil(const std::function<bool()>& condition, double realSeconds = 30) {
        return harness.runUntilInRealTime(condition, realSeconds);
    }

    // Waits for whichever callback comes first. A failure gives back an empty list, so a test that
    // must tell a failure from an empty answer starts the sequence itself.
    std::vector<MusicItemWrapper> songList(const std::string& url) {
        std::optional<std::vector<MusicItemWrapper>> songs;
        bool failed = false;
        helper->startSequence(helper->getFirstPageListIEnumerator(
            url, [&](const auto& list) { songs = list; }, [&] { failed = true; }));
        EXPECT_TRUE(runUntil([&] { return songs || failed; }));
        return songs.value_or(std::vector<MusicItemWrapper>{});
    }

    struct CategoryAnswers {
        std::vector<std::vector<CategoryItem>> shown;
        int failures = 0;
    };
    // Gathers each list shown and each failure of one visit. It waits for the end of the whole
    // sequence and not for the first callback, because a stored list is shown before the server's
    // answer has been stored.
    CategoryAnswers categories() {
        CategoryAnswers answers;
        bool finished = false;
        // The coroutine takes its variables as parameters because the lambda object is gone at the
        // end of this statement: captures would go with it, while parameters live in the
        // coroutine's own frame. What they refer to are locals of this method, which waits for the
        // end below.
        Sequence fetch = [](DownloadHelper& helper, CategoryAnswers& answers, bool& finished) -> Sequence {
            Sequence categories = helper.getCategoriesIEnumerator(
                [&](const auto& list) { answers.shown.push_back(list); }, [&] { ++answers.failures; });
            co_await std::move(categories);
            finished = true;
        }(*helper, answers, finished);
        helper->startSequence(std::move(fetch));
        EXPECT_TRUE(runUntil([&] { return finished; }));
        return answers;
    }

    // Fetches the list anew on each call, so the entry reflects what the folder lists at that
    // moment, such as digests added since. It needs a base that answers or a list stored earlier.
    MusicItemWrapper entry(std::int32_t id) {
        for (const MusicItemWrapper& song : songList(CatalogueFolder::songListPath())) {
            if (song.id == id) return song;
        }
        ADD_FAILURE() << "song " << id << " is not listed";
        return {};
    }

    // Gives a reference into the map, which holds until chains is cleared. Clear the map before a
    // second download of the same song: the old result would satisfy the wait and pass for the new
    // one.
    const ChainLog& download(const MusicItemWrapper& song) {
        EXPECT_TRUE(helper->startDownloadFullLevelData(song));
        EXPECT_TRUE(runUntil([&] { return chains[song.id].done(); }));
        return chains[song.id];
    }

    ContentCache cache() const { return ContentCache::onDevice(); }

    // The server refers to the folder and so comes after it. The subscriptions come last and are
    // destroyed first, before the map that their handlers write to.
    testing::ScreenHarness harness;
    CatalogueFolder folder;
    CatalogueServer server;
    DownloadHelper* helper = nullptr;
    std::map<std::int32_t, ChainLog> chains;
    std::vector<Notification::Subscription> subscriptions;
};

TEST_F(Downloads, TheCategoryListShowsTheStoredOneAtOnceAndIsRefreshedForTheNextVisit) {
    // Nothing is stored yet, so this first visit has to show the server's own list, and that list
    // is stored as well.
    const CategoryAnswers first = categories();
    ASSERT_EQ(first.shown.size(), 1U);
    ASSERT_EQ(first.shown[0].size(), 2U);
    EXPECT_EQ(first.shown[0][0].name, "پاپ");
    EXPECT_EQ(DBUtils::getCategories(), first.shown[0]);

    folder.write("api/e/categories_Caffe.css", R"({"Items":[{"id":"rock","name":"راک"}]})");
    // The server now lists rock alone, yet this visit shows the two old categories; the new list
    // goes to the store for the next one.
    const CategoryAnswers second = categories();
    ASSERT_EQ(second.shown.size(), 1U) << "only the stored list is shown";
    EXPECT_EQ(second.shown[0], first.shown[0]);
    ASSERT_EQ(DBUtils::getCategories().size(), 1U);
    EXPECT_EQ(DBUtils::getCategories()[0].id, "rock");

    // A hostile category id never names a path of its own.
    const std::string cover = DownloadHelper::getCategoryCoverFullPath(first.shown[0][1].id);
    EXPECT_EQ(std::filesystem::path(cover).parent_path(), DownloadHelper::getCategoryDirectory());
    // An id that cannot be a file name gets the cat_+ form, while a plain one such as pop keeps
    // its readable name.
    EXPECT_THAT(std::filesystem::path(cover).filename().string(), ::testing::StartsWith("cat_+"));
    EXPECT_EQ(std::filesystem::path(DownloadHelper::getCategoryCoverFullPath("pop")).filename(), "cat_pop.jpg");
}

TEST_F(Downloads, AnEmptyOrBrokenCategoryAnswerNeverReplacesAGoodStoredList) {
    // The first round runs with an empty store, where a bad answer must be reported as a failure.
    // Once a good list is stored, the same kind of answer must be no failure, and the stored list
    // must stay.
    for (const std::string& body : {std::string(R"({"Items":[]})"), std::string("<html>log in</html>")}) {
        server.answer("/api/e/categories_Caffe.css", 200, body);
        EXPECT_EQ(categories().failures, 1) << "nothing stored, nothing to show: " << body;
    }
    server.answer("/api/e/categories_Caffe.css", 200, R"({"Items":[{"id":"pop","name":"پاپ"}]})");
    categories();
    for (const std::string& body : {std::string(R"({"Items":[]})"), std::string("not json")}) {
        server.answer("/api/e/categories_Caffe.css", 200, body);
        const CategoryAnswers answers = categories();
        EXPECT_EQ(answers.failures, 0);
        ASSERT_EQ(DBUtils::getCategories().size(), 1U) << body;
    }
}

TEST_F(Downloads, ASongListComesInServerOrderWithoutHostileOrRepeatedIds) {
    EXPECT_THAT(idsOf(songList(CatalogueFolder::songListPath())), ElementsAre(5, 6));
    // Of the seven entries 8 and 9 remain: 0 and -4 are not positive, 1 and 1600000000 are
    // reserved, and the second 8 repeats the first, which keeps its place.
    folder.write("api/e/odd.css",
                 R"({"Items":[{"id":8},{"id":0},{"id":-4},{"id":1},{"id":8},{"id":1600000000},{"id":9}]})");
    // Set up before the fetch, since the reasons for the dropped entries are logged while the list
    // is read.
    testing::LogCapture log;
    EXPECT_THAT(idsOf(songList("api/e/odd.css")), ElementsAre(8, 9));
    EXPECT_TRUE(log.contains("imported songs"));
    EXPECT_TRUE(log.contains("listed twice"));
    EXPECT_TRUE(log.contains("tutorial"));
}

TEST_F(Downloads, AFullChainFetchesLevelPreviewAndAudioWithProgressToOnePointOne) {
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // At full speed a file could arrive between two frames. Sent in pieces, it gives progress
    // values in between for the checks below to find.
    server.pace("/previews/5.mp3");
    server.pace("/musics/5.mp3");
    ASSERT_TRUE(helper->startDownloadFullLevelData(song));
    EXPECT_FALSE(helper->startDownloadFullLevelData(song)) << "one chain per song";
    EXPECT_TRUE(helper->isDownloading(song.id));
    ASSERT_TRUE(runUntil([&] { return chains[song.id].done(); }));
    const ChainLog& chain = chains[song.id];
    EXPECT_EQ(chain.successes, 1);
    EXPECT_FLOAT_EQ(chain.finalProgress, MusicItemWrapper::kProgressFinished);
    ASSERT_FALSE(chain.progress.empty());
    // Progress must not fall when the chain moves from the preview to the audio. The values stay
    // within 0 and 1, and the larger finished value comes with the success notification.
    EXPECT_TRUE(std::is_sorted(chain.progress.begin(), chain.progress.end()));
    EXPECT_GE(chain.progress.front(), 0.0F);
    EXPECT_LE(chain.progress.back(), 1.0F);
    // Both bounds are excluded, so a mere jump from one stage's end to the next does not count. An
    // audio half received stands at 0.1 + 0.9 * 0.5 = 0.55, inside the second range checked.
    const auto during = [&chain](float low, float high) {
        return std::any_of(chain.progress.begin(), chain.progress.end(), [&](float p) { return p > low && p < high; });
    };
    EXPECT_TRUE(during(0.0F, 0.1F)) << "the preview's tenth";
    EXPECT_TRUE(during(0.2F, 0.9F)) << "the audio's nine tenths";
    EXPECT_FALSE(helper->isDownloading(song.id));

    // The level is kept as the server sent it, still enciphered, so the comparison is byte for
    // byte like the MP3s'.
    EXPECT_EQ(readFile(cache().metadataFile(5)), folder.read(CatalogueFolder::levelPath(5)));
    EXPECT_EQ(readFile(cache().previewFile(5)), folder.read(CatalogueFolder::previewPath(5)));
    EXPECT_EQ(readFile(cache().musicFile(5)), folder.read(CatalogueFolder::audioPath(5)));
    EXPECT_TRUE(DownloadHelper::checkMuiscFiles(song));
    EXPECT_THAT(idsOf(DBUtils::getDbMusic()), ::testing::Contains(5));
    for (const auto& file : std::filesystem::directory_iterator(cache().musicsDirectory())) {
        EXPECT_EQ(file.path().filename(), "5.mp3") << "no staging file is left";
    }
}

TEST_F(Downloads, ACutOffAudioKeepsThePreviousSongAndTheNextChainResumesIt) {
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    ASSERT_EQ(download(song).successes, 1);
    const std::string previousLevel = readFile(cache().metadataFile(5));
    folder.write(CatalogueFolder::levelPath(5), CatalogueFolder::levelFileOf(5));  // a new version of the level
    constexpr std::size_t kCut = 300'000;
    // Must be less than the size of the audio, or nothing would be cut. The same number comes back
    // below as the size of the staged part and as the start of the resumed range.
    server.cutOffOnce("/musics/5.mp3", kCut);
    chains.clear();

    EXPECT_EQ(download(song).failures, 1);
    EXPECT_FLOAT_EQ(chains[5].finalProgress, MusicItemWrapper::kProgressIdle);
    // The new level had arrived in full before the audio failed, yet it must not be put in place:
    // the files of a song change together or not at all.
    EXPECT_EQ(readFile(cache().metadataFile(5)), previousLevel) << "the previous set stays whole";
    EXPECT_EQ(readFile(cache().musicFile(5)), folder.read(CatalogueFolder::audioPath(5)));
    EXPECT_TRUE(DownloadHelper::checkMuiscFiles(song));
    // A broken transfer keeps its part, unlike a file refused for its content, because the bytes
    // received are good for resuming.
    EXPECT_EQ(std::filesystem::file_size(ContentCache::stagingOf(cache().musicFile(5))), kCut);

    chains.clear();
    EXPECT_EQ(download(song).successes, 1);
    EXPECT_EQ(readFile(cache().metadataFile(5)), folder.read(CatalogueFolder::levelPath(5)));
    EXPECT_EQ(readFile(cache().musicFile(5)), folder.read(CatalogueFolder::audioPath(5)));
    const auto requests = server.requests();
    // The audio's address comes from the level file, so its request is the last of the chain.
    EXPECT_EQ(requests.back().path, "/musics/5.mp3");
    // Asks for everything from byte 300000 on, so the bytes already staged are not sent again.
    EXPECT_EQ(requests.back().range, "bytes=" + std::to_string(kCut) + "-");
    // The completed staging file has become the song's audio, so none remains under the staging
    // name.
    EXPECT_FALSE(std::filesystem::exists(ContentCache::stagingOf(cache().musicFile(5))));
}

TEST_F(Downloads, WhatIsNotASongNeverTakesASongsPlace) {
    struct Case {
        const char* what;
        std::string path;
        int status;
        std::string body;
    };
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // The answers with status 200 show that content is checked and not just the status. No round
    // succeeds, so the song must be missing from both cache and database after each.
    for (const Case& c : std::vector<Case>{
             {"a web page as the audio", "/musics/5.mp3", 200, "<html><body>Sign in to the Wi-Fi</body></html>"},
             {"a web page as the preview", "/previews/5.mp3", 200, "<!DOCTYPE html><html></html>"},
             {"a level that does not decipher", "/api/e/levels/5.txt", 200, "not a cipher text"},
             {"a missing level", "/api/e/levels/5.txt", 404, "<html>404</html>"},
             {"a missing audio", "/musics/5.mp3", 404, "<html>404</html>"},
         }) {
        server.answer(c.path, c.status, c.body);
        chains.clear();
        EXPECT_EQ(download(song).failures, 1) << c.what;
        EXPECT_FALSE(DownloadHelper::checkMuiscFiles(song)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(cache().musicFile(5))) << c.what;
        EXPECT_THAT(idsOf(DBUtils::getDbMusic()), ::testing::Not(::testing::Contains(5))) << c.what;
        server.serveFile(c.path);
    }
}

// A level whose beats run to near the end of the 78 s tutorial song served as song 5's audio: a song cut short on
// the way ends before its last beat.
std::string levelToTheSongsEnd(std::vector<std::int32_t> beats) {
    // The end time of 76 s lies within the 78 s audio, so a level built here fails through its
    // beats or through a shortened audio and not through its own length.
    const MusicItem level{.beatList = std::move(beats),
                          .endTime = 76000,
                          .id = CatalogueFolder::kFreeSong,
                          .musicUrl = CatalogueFolder::audioPath(CatalogueFolder::kFreeSong),
                          .title = "song 5"};
    return AndroidCaller::encrypt(level.toJson()) + "\n";
}

// The song on the device is replaced only by one that is whole and right: each of these fails its download and
// leaves the cached files exactly as they were, and the next good download still goes through.
TEST_F(Downloads, ASongThatIsNotWholeAndRightNeverReplacesTheCachedOne) {
    // Written before the first download, so the good cached set has its last beat at 70000 ms.
    folder.write(CatalogueFolder::levelPath(5), levelToTheSongsEnd({1000, 30000, 70000}));
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    ASSERT_EQ(download(song).successes, 1);
    const std::string audio = folder.read(CatalogueFolder::audioPath(5));
    const std::string preview = folder.read(CatalogueFolder::previewPath(5));
    std::string noise = "ID3";
    // A generator with a fixed seed gives the same bytes on each run. The shift by 16 takes the
    // upper bits because the low bits of such a generator repeat after a short period; the
    // unsigned product wraps by definition.
    for (std::uint32_t x = 12345; noise.size() < 40'000;)
        noise += static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        const char* reason;
    };
    // A third of the 78 s audio lasts about 26 s and half about 39 s, both short of the beat at 70
    // s. The tiny and the noisy files fail before such a comparison, as no usable audio is found
    // in them.
    for (const Case& c : std::vector<Case>{
             {"ID3 and random bytes as the audio", "/musics/5.mp3", noise, "kept: audio: "},
             {"the audio cut to 700 bytes", "/musics/5.mp3", audio.substr(0, 700), "kept: audio: "},
             {"the audio cut to a third", "/musics/5.mp3", audio.substr(0, audio.size() / 3),
              "before the level's last beat at 70000 ms"},
             {"a server that announces and sends half the audio", "/musics/5.mp3", audio.substr(0, audio.size() / 2),
              "before the level's last beat at 70000 ms"},
             {"the preview cut to 700 bytes", "/previews/5.mp3", preview.substr(0, 700), "kept: preview: "},
             {"an unsorted level", "/api/e/levels/5.txt", levelToTheSongsEnd({1000, 70000, 30000}),
              "not in ascending order"},
             {"a level with no beat", "/api/e/levels/5.txt", levelToTheSongsEnd({}), "has no beat"},
         }) {
        // The announced length is that of the shortened body, so the transfer itself is complete,
        // and the type says audio. Nothing but a check of the content can refuse it.
        server.answer(c.path, 200, c.body, "audio/mpeg");
        chains.clear();
        // Made anew in each round, so the reason found is this round's and not left from an
        // earlier one.
        testing::LogCapture log;
        EXPECT_EQ(download(song).failures, 1) << c.what;
        EXPECT_TRUE(log.contains(c.reason)) << c.what;
        EXPECT_EQ(readFile(cache().musicFile(5)), audio) << c.what;
        EXPECT_EQ(readFile(cache().previewFile(5)), preview) << c.what;
        // A refused file must not stay staged, or the next chain would continue from bad bytes.
        EXPECT_FALSE(std::filesystem::exists(ContentCache::stagingOf(cache().musicFile(5)))) << c.what;
        server.serveFile(c.path);
    }
    chains.clear();
    // A good download after all the refusals shows that no round left anything behind that blocks
    // the song.
    EXPECT_EQ(download(song).successes, 1);
}

// The level file and the preview come side by side, the audio as soon as the level names it: whichever fails while
// another still comes fails the chain, and nothing it staged stays beside the song's previous files.
TEST_F(Downloads, AFileThatFailsWhileTheOthersComeLeavesNothingStaged) {
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    ASSERT_EQ(download(song).successes, 1);
    // Lists everything in a folder, so comparing with the one expected name also catches a staging
    // file of any name.
    const auto namesIn = [](const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& file : std::filesystem::directory_iterator(folder)) names.push_back(file.path().filename());
        return names;
    };
    struct Case {
        const char* failing;
        const char* coming;
    };
    // The first round loses the level while the preview is on its way, the second the preview
    // while the audio is. Pacing keeps the second file in transfer when the first one fails.
    for (const Case& c : {Case{"/api/e/levels/5.txt", "/previews/5.mp3"}, Case{"/previews/5.mp3", "/musics/5.mp3"}}) {
        server.pace(c.coming);
        server.answer(c.failing, 404, "gone");
        chains.clear();
        EXPECT_EQ(download(song).failures, 1) << c.failing;
        // The chain must have ended as a whole: a transfer still running could put a staged file
        // back after the check.
        EXPECT_FALSE(helper->isDownloading(song.id));
        EXPECT_THAT(namesIn(cache().musicsDirectory()), ElementsAre("5.mp3")) << c.failing;
        EXPECT_THAT(namesIn(cache().previewDirectory()), ElementsAre("5.mp3")) << c.failing;
        EXPECT_EQ(readFile(cache().musicFile(5)), folder.read(CatalogueFolder::audioPath(5)));
        EXPECT_EQ(readFile(cache().previewFile(5)), folder.read(CatalogueFolder::previewPath(5)));
        server.serveFile(c.failing);
        server.serveFile(c.coming);
    }
    chains.clear();
    EXPECT_EQ(download(song).successes, 1);
}

// With the files' sizes and SHA-256s in the song list, a file that is not the published one is refused though it
// plays; a continued audio spliced from two versions is fetched whole once more.
TEST_F(Downloads, AListWithFileDigestsRefusesAnyOtherFile) {
    // Comes before the entry is fetched, since the entry carries the digests that the list holds
    // at that moment.
    folder.listFileDigests();
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    ASSERT_TRUE(song.files.music.has_value());
    const std::string audio = folder.read(CatalogueFolder::audioPath(5));
    std::string otherPreview = folder.read(CatalogueFolder::previewPath(5));
    // One flipped bit in the middle keeps the size and leaves the file playable, so the SHA-256 is
    // the one thing that gives it away.
    otherPreview[otherPreview.size() / 2] ^= 0x01;
    struct Case {
        std::string path;
        std::string body;
        std::string reason;
    };
    // A size that is too small is found when the file is complete, while one that is too large
    // already stops the transfer at the listed size. The digest decides between files of equal
    // size.
    for (const Case& c : std::vector<Case>{
             {"/previews/5.mp3", otherPreview, "its SHA-256 is not the one the song list gives"},
             {"/musics/5.mp3", audio.substr(0, audio.size() - 417),
              "is " + std::to_string(audio.size() - 417) + " bytes, the song list gives " +
                  std::to_string(audio.size())},
             {"/musics/5.mp3", audio + std::string(417, '\0'),
              "larger than the " + std::to_string(audio.size()) + " bytes allowed"},
             // Another song's level, of the same size, that deciphers and plays.
             {"/api/e/levels/5.txt", CatalogueFolder::levelFileOf(6), "level file: its SHA-256 is not"},
         }) {
        server.answer(c.path, 200, c.body, "audio/mpeg");
        chains.clear();
        testing::LogCapture log;
        EXPECT_EQ(download(song).failures, 1) << c.path;
        EXPECT_TRUE(log.contains(c.reason)) << c.path << ": " << c.reason;
        EXPECT_FALSE(DownloadHelper::checkMuiscFiles(song)) << c.path;
        server.serveFile(c.path);
    }

    // Cut off, then the server's file changes under the same ETag: the continued file is a splice.
    constexpr std::size_t kCut = 300'000;
    server.cutOffOnce("/musics/5.mp3", kCut);
    chains.clear();
    EXPECT_EQ(download(song).failures, 1);
    std::string changed = audio;
    // Byte 299000 lies inside the 300000 bytes already staged, so the staged part holds the old
    // byte and the rest comes from the changed file. The joined file has the right size but the
    // wrong digest.
    changed[kCut - 1000] ^= 0x01;
    folder.write(CatalogueFolder::audioPath(5), changed);
    MusicItemWrapper relisted = song;
    // The list must give the digest of the changed file; with the old one even a whole new
    // download would be refused.
    relisted.files.music = FileDigest::ofBytes(changed);
    chains.clear();
    // One chain does it all: the resumed file fails its digest, is dropped and fetched again, and
    // the listener hears just the success.
    EXPECT_EQ(download(relisted).successes, 1);
    EXPECT_EQ(readFile(cache().musicFile(5)), changed);
    const auto requests = server.requests();
    ASSERT_GE(requests.size(), 2U);
    // The last two requests tell the story: first the rest of the file from byte 300000, then the
    // whole file without a range.
    EXPECT_EQ(requests[requests.size() - 2].range, "bytes=" + std::to_string(kCut) + "-");
    EXPECT_EQ(requests.back().path, "/musics/5.mp3");
    EXPECT_EQ(requests.back().range, "") << "fetched whole again";
}

// An audio without end stops at the song list's size for it, else at the cap of the setting, and leaves nothing;
// a streamed preview and a cover without end stop at their caps too.
TEST_F(Downloads, AnEndlessAudioStopsAtItsCapAndLeavesNothing) {
    // Fetched before the digests are listed, so this entry has no size and falls under the
    // setting's cap; the one fetched after them carries its own limit.
    const MusicItemWrapper plain = entry(CatalogueFolder::kFreeSong);
    folder.listFileDigests();
    const MusicItemWrapper listed = entry(CatalogueFolder::kFreeSong);
    server.endless("/musics/5.mp3");
    harness.engine().settings().set(DownloadHelper::kMaxSongFileBytesSetting, "2000000");
    for (const MusicItemWrapper& song : {plain, listed}) {
        chains.clear();
        testing::LogCapture log;
        EXPECT_EQ(download(song).failures, 1);
        // The listed size goes before the setting, so the two rounds must stop at different
        // limits.
        const std::string cap = song.files.music ? std::to_string(song.files.music->size) : "2000000";
        EXPECT_TRUE(log.contains("larger than the " + cap + " bytes allowed")) << cap;
        EXPECT_FALSE(std::filesystem::exists(ContentCache::stagingOf(cache().musicFile(5))));
        EXPECT_FALSE(DownloadHelper::checkMuiscFiles(song));
    }

    // A streamed preview does not go through a chain, so its failure is caught by the callback
    // here and not by the fixture's subscriptions.
    server.endless("/previews/5.mp3");
    bool previewFailed = false;
    testing::LogCapture log;
    helper->startSequence(
        helper->downloadPreviewClip([](auto, const auto&) {}, [&](const auto&) { previewFailed = true; }, plain));
    ASSERT_TRUE(runUntil([&] { return previewFailed; }));
    EXPECT_TRUE(log.contains("larger than the 2000000 bytes allowed"));

    // Starts with a JPEG's first bytes, so it is not refused as no picture and runs on until the
    // size limit. The length of 11 is given because the text holds zero bytes, which would end a
    // plain C string.
    folder.write("images/5.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(200'000, '\x11'));
    server.endless("/images/5.jpg");
    const WebRequest cover = helper->GetRemoteTexture("images/5.jpg");
    ASSERT_TRUE(runUntil([&] { return cover.isDone(); }));
    EXPECT_FALSE(cover.result().ok());
    EXPECT_NE(cover.result().error.find("larger than the " + std::to_string(DownloadHelper::kMaxCoverBytes)),
              std::string::npos)
        << cover.result().error;
}

TEST_F(Downloads, AnEntryPointingOutsideTheServerOrWithAReservedIdIsRefused) {
    MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // The chain starts, since the id is fine, and fails at the address. The reserved ids below are
    // refused before any chain exists, so no failure is notified for them.
    song.metadataUrl = "file:///etc/passwd";
    EXPECT_EQ(download(song).failures, 1);
    for (std::int32_t id : {0, -7, MusicItemWrapper::kTutorialId}) {
        MusicItemWrapper reserved = entry(CatalogueFolder::kFreeSong);
        reserved.id = id;
        EXPECT_FALSE(helper->startDownloadFullLevelData(reserved)) << id;
    }
}

TEST_F(Downloads, ARefusedConnectionFailsTheListsAndTheChain) {
    // Taken while the server still answers; after the switch the list could come just from the
    // store.
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // Nothing listens on this port, so a connection is refused at once and the test need not wait
    // for a timeout.
    useBase("http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::unusedPort()));
    EXPECT_EQ(categories().failures, 1);
    // A list never fetched has nothing to show.
    bool failed = false;
    // A path not fetched before, because the song list read above is stored and would be shown
    // instead of failing.
    helper->startSequence(helper->getFirstPageListIEnumerator(
        "api/e/never.css", [](const auto&) {}, [&] { failed = true; }));
    EXPECT_TRUE(runUntil([&] { return failed; }));
    EXPECT_EQ(download(song).failures, 1);
}

// Offline the song list last fetched shows; a song the server stops listing stays in it while it is on the device.
TEST_F(Downloads, TheListLastFetchedShowsOfflineAndKeepsADelistedSongOnTheDevice) {
    // Puts song 5 on the device and leaves 6 out, which decides which of the two survives the new
    // list below.
    EXPECT_EQ(download(entry(CatalogueFolder::kFreeSong)).successes, 1);
    const std::string path = "/" + CatalogueFolder::songListPath();
    server.answer(path, 200, R"({"Items":[{"id":7,"title":"new"}]})", "application/json");
    // The server's entries come first and the kept song follows them.
    EXPECT_THAT(idsOf(songList(CatalogueFolder::songListPath())), ElementsAre(7, 5)) << "6 is not on the device";
    useBase("http://127.0.0.1:" + std::to_string(testing::LocalHttpServer::unusedPort()));
    EXPECT_THAT(idsOf(songList(CatalogueFolder::songListPath())), ElementsAre(7, 5));
    // Removing the audio alone is enough for the song to count as gone, though its level and
    // preview are still there.
    std::filesystem::remove(cache().musicFile(CatalogueFolder::kFreeSong));
    useBase(server.base());
    EXPECT_THAT(idsOf(songList(CatalogueFolder::songListPath())), ElementsAre(7)) << "5 is no longer on the device";
}

TEST_F(Downloads, TheConfigurationIsAppliedOnlyWithAHeart60Price) {
    helper->getDefaultConfig();
    ASSERT_TRUE(runUntil([] { return ConfigData::getLastConfig().heart60Price == 1500; }));
    EXPECT_EQ(ConfigData::getLastConfig().reward1, 2);

    // Carries a new reward1 but no heart60Price, so a merge of single values would show as a 9
    // below. The configuration must be refused as a whole.
    folder.write("api/e/config.css", R"({"reward1":9,"heart10Price":1})");
    testing::LogCapture log;
    helper->getDefaultConfig();
    // A refusal has no callback here, so the log line marks the moment from which the old values
    // can be checked.
    ASSERT_TRUE(runUntil([&] { return log.contains("configuration was refused"); }));
    EXPECT_EQ(ConfigData::getLastConfig().heart60Price, 1500);
    EXPECT_EQ(ConfigData::getLastConfig().reward1, 2);
}

TEST_F(Downloads, OnlyTheLatestPreviewStreamReports) {
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // Counts either callback of the first stream, so the superseded stream must report neither
    // success nor failure.
    int first = 0;
    std::shared_ptr<const AudioClip> clip;
    helper->startSequence(
        helper->downloadPreviewClip([&](auto, const auto&) { ++first; }, [&](const auto&) { ++first; }, song));
    helper->startSequence(
        helper->downloadPreviewClip([&](auto audio, const auto&) { clip = audio; }, [](const auto&) {}, song));
    ASSERT_TRUE(runUntil([&] { return clip != nullptr; }));
    // Gives the first stream time for a late report after the second has delivered its clip.
    harness.runFor(0.2);
    EXPECT_EQ(first, 0);
    EXPECT_GT(clip->lengthSeconds(), 1.0);
    EXPECT_FALSE(DownloadHelper::checkMuiscFiles(song)) << "a streamed preview is not cached";
}

TEST_F(Downloads, CoversComeOnlyFromTheServerAndOnlyAsPictures) {
    folder.write("images/5.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(200, '\x11'));
    const WebRequest cover = helper->GetRemoteTexture("images/5.jpg");
    ASSERT_TRUE(runUntil([&] { return cover.isDone(); }));
    EXPECT_TRUE(cover.result().ok()) << cover.result().error;
    EXPECT_EQ(cover.result().imageFormat(), ImageFormat::Jpeg);

    server.answer("/images/6.jpg", 200, "<html>sign in</html>");
    const WebRequest page = helper->GetRemoteTexture("images/6.jpg");
    ASSERT_TRUE(runUntil([&] { return page.isDone(); }));
    // The web page came with status 200, so the result is turned into a failure by its content.
    EXPECT_EQ(page.result().outcome, WebOutcome::NetworkError);
    // Refused without a request, so the result can be read at once, with no frames run in between.
    EXPECT_EQ(helper->GetRemoteTexture("file:///etc/passwd").result().outcome, WebOutcome::Cancelled);
}

// The music list's rows hear their own song's chain, and their covers come into the cache only as pictures.
TEST_F(Downloads, TheListTellsEachRowItsOwnSongAndFetchesCoversIntoTheCache) {
    auto& rows =
        harness.engine().screens().persistent().world().addChild("rows").addComponent<ListSongDownloads>(helper);
    std::map<std::int32_t, std::vector<SongDownloadEvents::Event>> heard;
    // The subscriptions are declared after the map they write to, so they are gone before it is.
    Notification::Subscription free = rows.subscribe(CatalogueFolder::kFreeSong, [&](SongDownloadEvents::Event event) {
        heard[CatalogueFolder::kFreeSong].push_back(event);
    });
    Notification::Subscription other = rows.subscribe(CatalogueFolder::kCoinSong, [&](SongDownloadEvents::Event event) {
        heard[CatalogueFolder::kCoinSong].push_back(event);
    });
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    rows.startDownload(song);
    EXPECT_TRUE(rows.isRunning(song.id));
    // The second tap comes while the first chain runs and must neither start another nor disturb
    // it.
    rows.startDownload(song);
    ASSERT_TRUE(runUntil([&] { return chains[song.id].done(); }));
    EXPECT_EQ(chains[song.id].successes, 1) << "one chain for two taps";
    ASSERT_FALSE(heard[song.id].empty());
    EXPECT_EQ(heard[song.id].back(), SongDownloadEvents::Event::Success);
    EXPECT_TRUE(heard[CatalogueFolder::kCoinSong].empty()) << "another song's row hears nothing";
    EXPECT_FALSE(rows.isRunning(song.id));

    // A whole JPEG (a frame header and the end marker), a web page under a cover's name, and no cover at all.
    const std::string jpeg("\xFF\xD8\xFF\xC0\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00\xFF\xD9", 17);
    folder.write("images/5.jpg", jpeg);
    server.answer("/images/6.jpg", 200, "<html>sign in</html>");
    rows.fetchCover(CatalogueFolder::kFreeSong);
    rows.fetchCover(CatalogueFolder::kCoinSong);
    // Song 5 has already heard its download, so its latest event is what counts; song 6 has heard
    // nothing so far, so its first event of any kind ends the wait.
    ASSERT_TRUE(runUntil([&] {
        return heard[CatalogueFolder::kFreeSong].back() == SongDownloadEvents::Event::CoverReady &&
               !heard[CatalogueFolder::kCoinSong].empty();
    }));
    EXPECT_EQ(readFile(rows.coverPath(CatalogueFolder::kFreeSong)), jpeg);
    EXPECT_EQ(heard[CatalogueFolder::kCoinSong].back(), SongDownloadEvents::Event::CoverFailed);
    EXPECT_FALSE(std::filesystem::exists(rows.coverPath(CatalogueFolder::kCoinSong)));
    // The folder holds no cover for 9, so the server answers 404. The request starts before the
    // subscription, and the event must still reach it because the answer is handled in a later
    // frame.
    rows.fetchCover(9);
    Notification::Subscription missing =
        rows.subscribe(9, [&](SongDownloadEvents::Event event) { heard[9].push_back(event); });
    ASSERT_TRUE(runUntil([&] { return !heard[9].empty(); }));
    EXPECT_EQ(heard[9].back(), SongDownloadEvents::Event::CoverFailed);
    EXPECT_FALSE(std::filesystem::exists(rows.coverPath(9)));
}

// A preview the music list streams is for that list only: it goes when the list goes.
TEST_F(Downloads, AListThatGoesTakesItsPreviewStreamWithIt) {
    const MusicItemWrapper song = entry(CatalogueFolder::kFreeSong);
    // Keeps the preview in transfer long enough for the list to be destroyed in the middle of it.
    server.pace("/" + CatalogueFolder::previewPath(song.id));
    Node& listNode = harness.engine().screens().persistent().world().addChild("list");
    ListController& list = listNode.addComponent<ListController>();
    harness.runFor(0.05);
    list.onPlaySampleClicked(song);
    // Checked at once: the paced body still takes real time to come.
    ASSERT_TRUE(helper->isStreamingPreview());
    EXPECT_TRUE(list.currentPlayingSampleMusicItem()->isDownloadingPreviewNow());
    // The helper lives on another node and stays, so the stream has to be stopped by the list's
    // going.
    listNode.destroy();
    harness.runFor(0.05);
    EXPECT_FALSE(helper->isStreamingPreview());
}

TEST_F(Downloads, AFileCatalogueServesTheSameListsAndSongs) {
    // No HTTP is involved from here on: the same relative addresses are resolved against the
    // folder itself.
    useBase(folder.fileUrl());
    ASSERT_EQ(categories().shown.at(0).size(), 2U);
    const MusicItemWrapper song = entry(CatalogueFolder::kCoinSong);
    EXPECT_EQ(song.coinPrice, 60);
    // Song 6 has a price, yet the helper fetches it like the free one.
    EXPECT_EQ(download(song).successes, 1);
    EXPECT_EQ(readFile(cache().musicFile(6)), folder.read(CatalogueFolder::audioPath(6)));
    helper->getDefaultConfig();
    EXPECT_TRUE(runUntil([] { return ConfigData::getLastConfig().heart60Price == 1500; }));
}

}  // namespace
}  // namespace beatfall
