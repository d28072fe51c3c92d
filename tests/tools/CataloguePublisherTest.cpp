/*
 * Publishes a small songs folder into a temporary output folder and reads the result back with the
 * game's own readers: the lists as JSON, the levels through LevelCipher and MusicItem, the
 * previews through AudioClip. SetUp writes two valid songs, and a test may then overwrite or
 * remove single files before it publishes. Refusals are checked by their message text, and some
 * tests also check that an earlier catalogue outlives them unchanged. The ids, prices and chart
 * times in SetUp are the source of many expected numbers, so changing one there means working
 * those out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "PublishFixture.h"
#include "engine/audio/AudioClip.h"
#include "game/CategoryItem.h"
#include "game/ConfigData.h"
#include "game/FileDigest.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/MusicItem.h"
#include "publish/CataloguePublisher.h"
#include "publish/PublishError.h"
#include "publish/PublishSummary.h"
#include "services/LevelCipher.h"
#include "support/FileSizeLimit.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using testing::PublishFixture;
using testing::TempDir;

// Two categories; a free song with a text chart, a cover and its own preview start; a locked one with a JSON chart.
class CataloguePublisherTest : public ::testing::Test {
protected:
    // Made once for the whole suite and only read by the tests; SetUp writes the same bytes as the
    // audio of both songs.
    static void SetUpTestSuite() { audio_ = PublishFixture::clicks(20); }

    void SetUp() override {
        PublishFixture::write(songs() / "categories.json",
                              R"({"categories": [{"id": "pop", "name": "پاپ", "cover": "_covers/pop.jpg"},
                                                 {"id": "calm-1", "name": "آرام"}]})");
        PublishFixture::write(songs() / "_covers" / "pop.jpg", PublishFixture::jpegBytes());
        PublishFixture::write(songs() / "first" / "music.mp3", audio_);
        PublishFixture::write(songs() / "first" / "cover.jpg", PublishFixture::jpegBytes());
        // Each line is a time in seconds, a tab and a mark. The first test expects S as the
        // starter beat at 1000 ms, B as one beat, BB as two at the same time and A as long beats
        // at 3000 and 4500.
        PublishFixture::write(songs() / "first" / "chart.txt", "1.0\tS\n2.0\tB\n2.5\tBB\n3.0\tA\n4.5\tA\n6.0\tC\n");
        PublishFixture::write(songs() / "first" / "song.json",
                              R"({"id": 7, "title": "شب - ستاره", "category": "pop", "msl": 45000,
                                  "leaderboardId": "CgkI4ZqH8vYFEAIQBw", "previewStart": 2.5})");
        PublishFixture::write(songs() / "second" / "music.mp3", audio_);
        // Times here are in milliseconds and the end is given outright. The three beats and the 4
        // s length produce the perfect score of 204 that two tests rely on.
        PublishFixture::write(songs() / "second" / "chart.json",
                              R"({"beatList": [1000, 1500, 2000], "base1List": [1000], "endTime": 4000})");
        // Leaves out "msl" and "previewStart", and the song has no cover file, so it covers the
        // defaults, while its three lock keys cover the priced case.
        PublishFixture::write(songs() / "second" / "song.json",
                              R"({"id": 3, "title": "دو", "category": "calm-1", "coinPrice": 120, "viedoNeeded": 1,
                                  "minStar": 6})");
    }

    fs::path songs() const { return dir_ / "songs"; }
    fs::path out() const { return dir_ / "out"; }
    CataloguePublisher::Report publish() const {
        return CataloguePublisher::publish({songs(), out(), PublishFixture::kCipherKey, 2});
    }
    std::string read(const std::string& address) const { return testing::readFile(out() / address); }
    // Publishes expecting a refusal; every expected text must be among its lines.
    void expectRefused(const std::vector<std::string>& expected, const std::string& key = PublishFixture::kCipherKey) const {
        // Only PublishError counts as a refusal; any other exception escapes and fails the test.
        try {
            CataloguePublisher::publish({songs(), out(), key, 1});
            ADD_FAILURE() << "published what should have been refused";
        } catch (const PublishError& error) {
            const std::string what = error.what();
            // One message must hold all the texts, so publishing has to gather its complaints
            // instead of stopping at the first.
            for (const std::string& text : expected) EXPECT_NE(what.find(text), std::string::npos) << text << "\n" << what;
        }
    }

    // GoogleTest builds a new fixture for each test, so each starts in an empty folder that is
    // removed afterwards.
    TempDir dir_;
    static std::vector<unsigned char> audio_;
};
std::vector<unsigned char> CataloguePublisherTest::audio_;

TEST_F(CataloguePublisherTest, WritesTheServersFilesAndListsThatTheGamesReadersTake) {
    const auto report = publish();

    const auto categories = JsonHelper::FromJson<CategoryItem>(read("api/e/categories_Caffe.css"));
    ASSERT_EQ(categories.size(), 2U);
    EXPECT_EQ(categories[0], (CategoryItem{"pop", "پاپ", "images/cat_pop.jpg", "api/e/musics_pop.css"}));
    // A category without a cover gets an empty icon, not an address that leads nowhere.
    EXPECT_EQ(categories[1], (CategoryItem{"calm-1", "آرام", "", "api/e/musics_calm-1.css"}));

    // Read through the address the category gives, so a list stored anywhere else than announced
    // fails here.
    const auto pop = JsonHelper::FromJson<MusicItemWrapper>(read(categories[0].musicList));
    ASSERT_EQ(pop.size(), 1U);
    EXPECT_EQ(pop[0].id, 7);
    EXPECT_EQ(pop[0].title, "شب - ستاره");
    EXPECT_EQ(pop[0].msl, 45000);
    EXPECT_EQ(pop[0].leaderboardId, "CgkI4ZqH8vYFEAIQBw");
    EXPECT_EQ(pop[0].metadataUrl, "levels/7.txt");
    EXPECT_EQ(pop[0].previewUrl, "previews/7.mp3");
    // None of the three lock keys is in this song's file, and the summary table further down lists
    // it as free.
    EXPECT_EQ(pop[0].coinPrice + pop[0].viedoNeeded + pop[0].minStar, 0);
    const auto calm = JsonHelper::FromJson<MusicItemWrapper>(read(categories[1].musicList));
    ASSERT_EQ(calm.size(), 1U);
    EXPECT_EQ(calm[0].id, 3);
    EXPECT_EQ(calm[0].coinPrice, 120);
    EXPECT_EQ(calm[0].viedoNeeded, 1);
    EXPECT_EQ(calm[0].minStar, 6);
    // Without "msl" the song gets its chart's ceiling. By hand: hard pays a circle 2 + 2 + (step - 1), so 30 over
    // the five steps counted (three to the final prompt, two more); three beats of two circles make 180; the first
    // circle released after 20 % of the 4 s (the 2 s beat, 914 ms early) carries the progress mark: 26 + 2 instead
    // of 4, 24 more.
    EXPECT_EQ(calm[0].msl, 204);
    // The text after the check is evaluated only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();

    // The level deciphers with the game's key and parses; its audio address is relative to the base as well.
    const LevelCipher cipher = LevelCipher::fromBase64Key(PublishFixture::kCipherKey);
    const MusicItem level = MusicItem::fromJson(cipher.decrypt(read(pop[0].metadataUrl)));
    EXPECT_EQ(level.id, 7);
    EXPECT_EQ(level.title, "شب - ستاره");
    EXPECT_EQ(level.musicUrl, "musics/7.mp3");
    // The BB line at 2.5 s gives two circles at one moment, hence 2500 twice.
    EXPECT_EQ(level.beatList, (std::vector<int32_t>{2000, 2500, 2500}));
    EXPECT_EQ(level.longBeatList, (std::vector<int32_t>{3000, 4500}));
    EXPECT_EQ(level.primarryStarterBeat, (std::vector<int32_t>{1000}));
    EXPECT_EQ(level.endTime, 6500) << "a text chart ends 2 s after its last held note";
    const MusicItem second = MusicItem::fromJson(cipher.decrypt(read(calm[0].metadataUrl)));
    EXPECT_EQ(second.beatList, (std::vector<int32_t>{1000, 1500, 2000}));
    EXPECT_EQ(second.endTime, 4000);
    EXPECT_EQ(second.musicUrl, "musics/3.mp3");

    // Every address names a file of the folder, so the folder is the base; the audio is the song's own.
    for (const std::string& address : {pop[0].previewUrl, level.musicUrl, calm[0].previewUrl, second.musicUrl,
                                      categories[0].icon, std::string("images/7.jpg")}) {
        EXPECT_TRUE(fs::is_regular_file(out() / address)) << address;
        // An absolute address would also defeat the check above, because the path operator / drops
        // its left side when the right side is absolute.
        EXPECT_FALSE(address.starts_with("/")) << address;
    }
    EXPECT_FALSE(fs::exists(out() / "images" / "3.jpg")) << "the second song has no cover";
    EXPECT_EQ(fs::file_size(out() / "musics" / "7.mp3"), audio_.size());
    // The songs folder has no config.json here, so what is served must read back as the defaults.
    EXPECT_EQ(ConfigData::fromJson(read("api/e/config.css")), ConfigData{});

    ASSERT_EQ(report.songs.size(), 2U);
    const std::string table = PublishSummary::table(report);
    // The spaces are part of the expectation: this row pins the padding of the columns as well as
    // their text.
    EXPECT_NE(table.find("7   شب - ستاره  pop       free"), std::string::npos) << table;
    EXPECT_NE(table.find("video + coins 120 + stars 6"), std::string::npos) << table;
    EXPECT_NE(table.find("2 songs in 2 categories"), std::string::npos) << table;
}

// Each song's entry gives its three files' sizes and SHA-256s as served, which the game checks its downloads by.
TEST_F(CataloguePublisherTest, ListsEachSongFilesSizeAndSha256AsServed) {
    publish();
    for (const char* list : {"api/e/musics_pop.css", "api/e/musics_calm-1.css"}) {
        const auto entries = JsonHelper::FromJson<MusicItemWrapper>(read(list));
        ASSERT_EQ(entries.size(), 1U) << list;
        const MusicItemWrapper& entry = entries[0];
        const LevelCipher cipher = LevelCipher::fromBase64Key(PublishFixture::kCipherKey);
        // The music's address is taken from inside the enciphered level, so the level has to
        // decipher and parse before its audio can be checked.
        const std::string musicUrl = MusicItem::fromJson(cipher.decrypt(read(entry.metadataUrl))).musicUrl;
        // The digests are optional, and an ASSERT ends the test here before an empty one is
        // dereferenced below.
        ASSERT_TRUE(entry.files.level && entry.files.preview && entry.files.music) << list;
        // The digest covers the enciphered text as it lies on disk, not the JSON inside it.
        EXPECT_EQ(*entry.files.level, FileDigest::ofBytes(read(entry.metadataUrl))) << list;
        EXPECT_EQ(*entry.files.preview, FileDigest::ofBytes(read(entry.previewUrl))) << list;
        EXPECT_EQ(*entry.files.music, FileDigest::ofBytes(read(musicUrl))) << list;
        EXPECT_EQ(entry.files.music->size, static_cast<std::int64_t>(audio_.size())) << list;
    }
}

TEST_F(CataloguePublisherTest, PreviewsAreFadedExcerptsOfTheSong) {
    publish();
    const auto preview = AudioClip::decodeMp3File(out() / "previews" / "7.mp3");
    const auto song = AudioClip::decodeMp3File(songs() / "first" / "music.mp3");
    ASSERT_TRUE(preview.ok() && song.ok());
    // The excerpt's length is fixed at 15 s, well inside the song even when it starts at 2.5 s.
    EXPECT_NEAR(preview.clip->lengthSeconds(), 15.0, 1e-6);
    // From 2.5 s into the song: a click at 0, one half-way in after the fade-in, silence in between.
    const auto& samples = preview.clip->samples();
    const auto peakOver = [&](double from, double to) {
        float peak = 0;
        // Samples are interleaved stereo at 44.1 kHz: 5.0 s is frame 220500 and index 441000.
        // Casting before doubling keeps the index even, so a window starts on a left sample.
        for (auto i = static_cast<std::size_t>(from * 44100) * 2; i < static_cast<std::size_t>(to * 44100) * 2; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
        }
        return peak;
    };
    // There is a click right at the start, so without the fade this window would peak near 0.5,
    // ten times the bound.
    EXPECT_LT(peakOver(0, 0.03), 0.05F) << "fades in";
    EXPECT_NEAR(peakOver(5.0, 5.03), 0.5F, 0.05F) << "the song's click at 7.5 s";
    EXPECT_LT(peakOver(5.1, 5.4), 0.02F);
    EXPECT_LT(peakOver(14.5, 14.53), 0.1F) << "fades out";

    // A song shorter than a preview is its own preview; one without a start gives one from a third in.
    PublishFixture::write(songs() / "second" / "music.mp3", PublishFixture::clicks(9));
    // Publishes over the first catalogue, so the 3.mp3 read next comes from the 9 s song.
    publish();
    const auto whole = AudioClip::decodeMp3File(out() / "previews" / "3.mp3");
    ASSERT_TRUE(whole.ok());
    EXPECT_NEAR(whole.clip->lengthSeconds(), 9.0, 1e-6);
}

// An author may cap a song lower on purpose, so it is published; but a perfect play would be stored as 69.
TEST_F(CataloguePublisherTest, AScoreCeilingBelowAPerfectPlayIsPublishedWithAWarningOnItsLine) {
    PublishFixture::write(songs() / "second" / "song.json",
                          "{\"id\": 3, \"title\": \"دو\", \"category\": \"calm-1\",\n\"msl\": 203}");
    const auto report = publish();
    // An ASSERT, because the next check indexes the first warning.
    ASSERT_EQ(report.warnings.size(), 1U);
    EXPECT_TRUE(report.warnings[0].starts_with((songs() / "second" / "song.json").string() + ":2: warning: \"msl\" 203 "
                                               "is below what a perfect play of the chart scores (204"))
        << report.warnings[0];
    // The warning changes nothing: the author's 203 is served, not the computed 204.
    EXPECT_EQ(JsonHelper::FromJson<MusicItemWrapper>(read("api/e/musics_calm-1.css"))[0].msl, 203);
}

TEST_F(CataloguePublisherTest, ARefusedSongsFolderLeavesThePublishedCatalogueAsItWas) {
    publish();
    const std::string before = read("api/e/musics_pop.css");
    PublishFixture::write(songs() / "first" / "song.json", R"({"id": 7, "title": "x", "category": "pop", "coinPrice": -1})");
    PublishFixture::write(songs() / "second" / "chart.json", R"({"beatList": [2000, 1000], "endTime": 4000})");
    // The two mistakes sit in different songs and different kinds of file, so the refusal has to
    // cover both songs.
    expectRefused({"first/song.json:1: \"coinPrice\" must be a whole number from 0",
                   "second/chart.json:1: beatList is not in ascending order"});
    EXPECT_EQ(read("api/e/musics_pop.css"), before);
    // A refusal must not leave a half-built folder beside the output either.
    EXPECT_FALSE(fs::exists(dir_ / "out.partial"));
}

TEST_F(CataloguePublisherTest, AFullDiskLeavesThePublishedCatalogueAsItWas) {
    publish();
    const std::string before = read("api/e/musics_pop.css");
    PublishFixture::write(songs() / "first" / "song.json", R"({"id": 7, "title": "تازه", "category": "pop"})");
    try {
        // 64 KiB is too little for the songs' audio, so copying it is the step expected to fail.
        // The object is gone once the try block is left, before the old catalogue is read back.
        const testing::FileSizeLimit full(64 * 1024);
        publish();
        ADD_FAILURE() << "published a catalogue whose audio could not be written";
    } catch (const PublishError& error) {
        // The expected text names no song, so a failure on the audio of either one passes.
        EXPECT_NE(std::string(error.what()).find(".mp3: cannot copy"), std::string::npos) << error.what();
    }
    EXPECT_EQ(read("api/e/musics_pop.css"), before);
    // The full size shows that the failed run did not cut short the audio already published.
    EXPECT_EQ(fs::file_size(out() / "musics" / "7.mp3"), audio_.size());
    EXPECT_FALSE(fs::exists(dir_ / "out.partial"));
}

TEST_F(CataloguePublisherTest, RepublishingReplacesTheCatalogueButAFolderOfOtherFilesIsNeverTouched) {
    publish();
    fs::remove_all(songs() / "second");
    // Drops calm-1 together with its only song, and takes the cover away from pop, so one of each
    // kind of file has to disappear.
    PublishFixture::write(songs() / "categories.json", R"({"categories": [{"id": "pop", "name": "پاپ"}]})");
    publish();
    EXPECT_FALSE(fs::exists(out() / "musics" / "3.mp3")) << "a song taken out of the folder is gone";
    EXPECT_FALSE(fs::exists(out() / "images" / "cat_pop.jpg"));

    const fs::path home = dir_ / "home";
    PublishFixture::write(home / "notes.txt", "mine");
    // The same songs published without complaint just above, so the refusal can only come from the
    // choice of output folder.
    EXPECT_THROW(CataloguePublisher::publish({songs(), home, PublishFixture::kCipherKey, 1}), PublishError);
    EXPECT_EQ(testing::readFile(home / "notes.txt"), "mine");
    // Exactly one entry remains, so nothing was added next to the notes either.
    EXPECT_EQ(std::distance(fs::directory_iterator(home), fs::directory_iterator()), 1);
}

TEST_F(CataloguePublisherTest, RefusesAConfigurationTheGameWouldIgnoreOrMisread) {
    PublishFixture::write(songs() / "config.json", "{\n\"heart60Price\": 900,\n\"reward1\": \"5\",\n\"rewrad2\": 4\n}");
    expectRefused({"config.json:3: \"reward1\" must be a 32-bit whole number", "config.json:4: unknown key \"rewrad2\""});
    // Without heart60Price the game keeps its defaults.
    PublishFixture::write(songs() / "config.json", R"({"reward1": 5})");
    // No line number is expected here, since a missing key has no line to point at.
    expectRefused({"config.json: \"heart60Price\" must be set and not 0"});

    PublishFixture::write(songs() / "config.json", R"({"heart60Price": 900, "dialog": "سلام"})");
    publish();
    const ConfigData served = ConfigData::fromJson(read("api/e/config.css"));
    EXPECT_EQ(served.heart60Price, 900);
    EXPECT_EQ(served.dialog, "سلام");
    // A key left out of config.json reads back as the default, so a partial configuration is
    // accepted once heart60Price is set.
    EXPECT_EQ(served.errorLevel1Count, ConfigData{}.errorLevel1Count);
}

TEST_F(CataloguePublisherTest, RefusesWhatTheCatalogueAsAWholeCannotHold) {
    PublishFixture::write(songs() / "categories.json",
                          R"({"categories": [{"id": "pop", "name": "پاپ", "cover": "../../etc/passwd"},
                                             {"id": "a b", "name": "x"}, {"id": "pop", "name": "y"}]})");
    // Id 7 already belongs to the first song, and no category is called rock, so this one file
    // earns two complaints.
    PublishFixture::write(songs() / "second" / "song.json", R"({"id": 7, "title": "دو", "category": "rock"})");
    // The mistakes are spread over the key, categories.json and a song, and all must show up in a
    // single refusal.
    expectRefused({"levelCipherKey", "categories.json:1: category 1: \"cover\" must name a file inside the songs folder",
                   "categories.json:2: category 2: \"id\" must be 1 to 64 of",
                   "categories.json:2: category 3: the id \"pop\" is used twice", "song.json: the id 7 is also the id of",
                   "song.json: the category \"rock\" is not in categories.json"},
                  "");
    // Nothing was published earlier in this test, so the refusal must not even create the output
    // folder.
    EXPECT_FALSE(fs::exists(out()));
}

}  // namespace
}  // namespace beatfall
