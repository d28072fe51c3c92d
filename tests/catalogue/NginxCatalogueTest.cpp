/*
 * Runs the catalogue download code against a live nginx process that serves a temporary folder.
 * The fixture puts the server's address in the settings before it creates the download helper,
 * then counts the helper's success and failure notifications. Tests start a sequence or a
 * download, and runUntil advances the engine until a callback or notification has changed the
 * awaited state. Results are checked in the device's cache, compared byte for byte with the served
 * folder, and in nginx's access log.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "CatalogueFolder.h"
#include "NginxServer.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/rules/ContentAddresses.h"
#include "engine/net/ResumableFile.h"
#include "game/ConfigData.h"
#include "support/FileText.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

using testing::CatalogueFolder;
using testing::NginxServer;
using testing::readFile;

// nginx's ETag of a static file: its modification time and size in hexadecimal.
std::string nginxVersionOf(const std::filesystem::path& file) {
    // Zeroed first, so a failed stat yields the tag "0-0" and not random memory.
    struct stat status {};
    ::stat(file.c_str(), &status);
    // Two 64-bit numbers take at most 16 hexadecimal digits each; with quotes, dash and end mark
    // that is 36 characters.
    char tag[64];
    // The quotes belong to the tag. A time of 1700000000 and a size of 200000 bytes give
    // "6553f100-30d40", quotes included.
    std::snprintf(tag, sizeof tag, "\"%lx-%lx\"", static_cast<unsigned long>(status.st_mtime),
                  static_cast<unsigned long>(status.st_size));
    return tag;
}

// The published catalogue served the way the documentation says, through the real web server.
class NginxCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the null helper is not
        // touched.
        if (!NginxServer::installed()) GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
        // nginx reads the folder as another user.
        std::filesystem::permissions(folder.root(), std::filesystem::perms::all, std::filesystem::perm_options::add);
        nginx = std::make_unique<NginxServer>(folder.root());
        ASSERT_EQ(nginx->problem(), "");
        harness.engine().settings().set(ContentAddresses::kSetting, nginx->base());
        helper = &DownloadHelper::createIn(harness.engine().screens().persistent());
        harness.runFor(0.05);
        subscriptions.push_back(helper->onDownloadSuccess().subscribe([this](const auto&) { ++successes; }));
        subscriptions.push_back(helper->onDownloadFail().subscribe([this](const auto&) { ++failures; }));
    }

    bool runUntil(const std::function<bool()>& condition) {
        // The limit is real time, not engine time, because the answers come from another process.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            harness.runFor(1.0 / 60);
            // Gives nginx real time to answer between engine steps.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    MusicItemWrapper freeSong() {
        std::vector<MusicItemWrapper> songs;
        bool done = false;
        helper->startSequence(helper->getFirstPageListIEnumerator(
            CatalogueFolder::songListPath(),
            [&](const auto& list) {
                songs = list;
                // Set by the failure callback too, so a failed fetch ends the wait at once and
                // shows as a wrong song count.
                done = true;
            },
            [&] { done = true; }));
        // The callbacks write to this method's locals, so it waits for them before it returns. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(songs.size(), 2U);
        return songs.empty() ? MusicItemWrapper{} : songs[0];
    }

    void downloadOnce(const MusicItemWrapper& song) {
        // Cleared for each download, since one test downloads several times and the wait ends at
        // the first nonzero count.
        successes = failures = 0;
        ASSERT_TRUE(helper->startDownloadFullLevelData(song));
        ASSERT_TRUE(runUntil([&] { return successes + failures > 0; }));
    }

    testing::ScreenHarness harness;
    CatalogueFolder folder;
    // Declared after the folder, so the server is ended before the folder it reads goes away.
    std::unique_ptr<NginxServer> nginx;
    DownloadHelper* helper = nullptr;
    int successes = 0;
    int failures = 0;
    // Declared last and so destroyed first, while the counters its callbacks change still exist.
    std::vector<Notification::Subscription> subscriptions;
};

TEST_F(NginxCatalogue, ServesTheListsTheConfigurationAndAWholeSong) {
    std::vector<CategoryItem> categories;
    helper->startSequence(helper->fetchServerCategories([&](const auto& list) { categories = list; }));
    ASSERT_TRUE(runUntil([&] { return !categories.empty(); }));
    EXPECT_EQ(categories[0].id, CatalogueFolder::kCategoryId);

    const MusicItemWrapper song = freeSong();
    downloadOnce(song);
    EXPECT_EQ(successes, 1);
    const ContentCache cache = ContentCache::onDevice();
    EXPECT_EQ(readFile(cache.musicFile(song.id)), folder.read(CatalogueFolder::audioPath(song.id)));
    EXPECT_EQ(readFile(cache.metadataFile(song.id)), folder.read(CatalogueFolder::levelPath(song.id)));

    helper->getDefaultConfig();
    // No callback is passed here; the arrival of the served price in ConfigData is the sign that
    // the configuration was taken over.
    EXPECT_TRUE(runUntil([] { return ConfigData::getLastConfig().heart60Price == 1500; }));
}

TEST_F(NginxCatalogue, ACutOffSongGoesOnWithARangeOfTheSameVersionAndStartsOverForANewOne) {
    const MusicItemWrapper song = freeSong();
    const ContentCache cache = ContentCache::onDevice();
    const std::filesystem::path staging = ContentCache::stagingOf(cache.musicFile(song.id));
    const std::string audio = folder.read(CatalogueFolder::audioPath(song.id));
    struct Case {
        const char* what;
        std::string version;
        const char* status;  // what nginx answered the audio request with
    };
    // Both cases end with identical audio, so only the status tells them apart: 206 for the
    // missing part alone, 200 for the whole file sent again.
    for (const Case& c : std::vector<Case>{
             {"the same version", nginxVersionOf(folder / CatalogueFolder::audioPath(song.id)), "\" 206 "},
             {"a version the server no longer has", "\"5f0-1\"", "\" 200 "},
         }) {
        // What a cut-off download left: the first part of the audio and the version it belongs to.
        testing::writeFile(staging, audio.substr(0, 200'000));
        // The version lies in a file of its own beside the staged audio. The second case's tag
        // would mean a size of 1 byte, which does not fit the audio.
        testing::writeFile(ResumableFile::versionPathOf(staging), c.version);
        downloadOnce(song);
        EXPECT_EQ(successes, 1) << c.what;
        EXPECT_EQ(readFile(cache.musicFile(song.id)), audio) << c.what;
        const std::string log = nginx->accessLog();
        // The log grows over both cases, so the search starts from the newest song request. The
        // quote in the status pattern is the one that closes the request line.
        const std::size_t last = log.rfind("/musics/");
        ASSERT_NE(last, std::string::npos);
        EXPECT_NE(log.find(c.status, last), std::string::npos) << c.what << "\n" << log.substr(last);
    }
}

}  // namespace
}  // namespace beatfall
