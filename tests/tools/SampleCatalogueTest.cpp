/*
 * Follows the published catalogue from file to file: the category file leads to each category's
 * song list, each entry to an encrypted level, and the level to its audio. That walk runs once, in
 * the suite's set-up, and the tests share its result without changing it. They check the listing,
 * then the charts against the audio, the form of the songs and their loudness. Expected tempos,
 * keys and sections come from SampleSongs and SongArranger, looked up by published id, so the
 * sample designs and the published files have to match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "SignalProbe.h"
#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "game/CategoryItem.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/ChartLint.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ScoreCeiling.h"
#include "common/LoudnessMeter.h"
#include "samples/SampleSongs.h"
#include "samples/SongArranger.h"
#include "synth/MusicalScale.h"
#include "services/LevelCipher.h"
#include "support/FileText.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using testing::SignalProbe;

// The catalogue the build publishes beside the game, read as the game reads it.
const fs::path catalogue = BEATFALL_CATALOGUE_DIR;

// One song as the set-up gathers it. The set-up does not check that the audio decoded, so a test
// has to check the pointer before reading through it.
struct PublishedSong {
    MusicItemWrapper entry;
    std::string category;
    MusicItem level;
    std::shared_ptr<const AudioClip> audio;
};

class SampleCatalogue : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The levels are opened with the key in the game's own settings file, so the publisher
        // must have encrypted them with that same key.
        const LevelCipher cipher = LevelCipher::fromBase64Key(
            Settings::load(fs::path(BEATFALL_ASSETS_DIR) / "settings.json").required("levelCipherKey"));
        // The content is parsed as JSON, whatever the file's suffix suggests.
        categories_ = JsonHelper::FromJson<CategoryItem>(testing::readFile(catalogue / "api/e/categories_Caffe.css"));
        for (const CategoryItem& category : categories_) {
            for (auto& entry : JsonHelper::FromJson<MusicItemWrapper>(testing::readFile(catalogue / category.musicList))) {
                PublishedSong song{entry, category.id, {}, nullptr};
                // The audio's path is inside the encrypted level, so the level has to be decrypted
                // before the audio can be found.
                song.level = MusicItem::fromJson(cipher.decrypt(testing::readFile(catalogue / entry.metadataUrl)));
                song.audio = AudioClip::decodeMp3File(catalogue / song.level.musicUrl).clip;
                songs_.push_back(std::move(song));
            }
        }
    }
    static void TearDownTestSuite() { songs_.clear(); }

    static std::vector<CategoryItem> categories_;
    static std::vector<PublishedSong> songs_;
};
std::vector<CategoryItem> SampleCatalogue::categories_;
std::vector<PublishedSong> SampleCatalogue::songs_;

// One such letter is enough, so a title mixing Persian with Latin letters or digits passes and a
// purely Latin one does not.
bool hasPersianLetters(const std::string& text) {
    // Arabic-script letters are two bytes in UTF-8, from 0xD8 to 0xDB.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // A plain char may be signed, where 0xD8 would read as -40 and miss the range. UTF-8
        // continuation bytes lie between 0x80 and 0xBF, so they cannot match by accident.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xD8 && byte <= 0xDB;
    });
}

TEST_F(SampleCatalogue, ListsTwelveSongsInThreeCategoriesInEveryStateOfARow) {
    // These are minimums, not exact counts, so songs and categories can be added without touching
    // the test.
    ASSERT_GE(categories_.size(), 3U);
    ASSERT_GE(songs_.size(), 12U);
    std::set<std::int32_t> ids;
    // Holds whole file contents, not paths: two identical pictures under different names count
    // once, and the total below falls short. With 12 songs and 3 categories it has to reach 15.
    std::set<std::string> covers;
    std::map<std::string, int> opensBy;
    for (const CategoryItem& category : categories_) {
        EXPECT_TRUE(hasPersianLetters(category.name)) << category.id;
        covers.insert(testing::readFile(catalogue / category.icon));
    }
    for (const PublishedSong& song : songs_) {
        const MusicItemWrapper& entry = song.entry;
        SCOPED_TRACE(entry.title);
        // The set spans all categories, so insert reports false for an id already used in another
        // one.
        EXPECT_TRUE(ids.insert(entry.id).second);
        EXPECT_GT(entry.id, MusicItemWrapper::kTutorialId);
        EXPECT_TRUE(hasPersianLetters(entry.title));
        EXPECT_EQ(entry.leaderboardId.size(), 18U);
        EXPECT_GE(entry.msl, ScoreCeiling::perfectPlay(song.level, Difficulty::hard(), 3))
            << "a perfect play on hard to the final prompt is stored as it is, not as 69";
        EXPECT_TRUE(song.audio) << "its audio decodes";
        EXPECT_TRUE(AudioClip::decodeMp3File(catalogue / entry.previewUrl).ok()) << "its preview decodes";
        const std::string cover = testing::readFile(catalogue / ("images/" + std::to_string(entry.id) + ".jpg"));
        EXPECT_TRUE(cover.starts_with("\xFF\xD8\xFF")) << "a JPEG cover";
        covers.insert(cover);
        // Free means that nothing at all is asked; a single non-zero condition takes the song out
        // of this group.
        const bool free = entry.coinPrice == 0 && entry.viedoNeeded == 0 && entry.minStar == 0 && entry.minCrown == 0 &&
                          entry.minCup == 0 && entry.minDiamond == 0 && entry.minScore == 0;
        // The first match wins: a song with both a video and a price counts under video. One that
        // asks only for crowns, cups, diamonds or score lands in "other", which is not required
        // below.
        ++opensBy[free ? "free" : entry.viedoNeeded != 0 ? "video" : entry.coinPrice > 0 ? "coins"
                                                        : entry.minStar > 0                ? "stars"
                                                                                           : "other"];
    }
    EXPECT_EQ(covers.size(), songs_.size() + categories_.size()) << "every cover is its own";
    for (const char* state : {"free", "video", "coins", "stars"}) EXPECT_GE(opensBy[state], 1) << state;
    EXPECT_GE(opensBy["free"], 3) << "a new player has songs to play";
}

TEST_F(SampleCatalogue, SongsRunOneToTwoMinutesAtTempos80To170WithChartsOfDifferentDensities) {
    std::set<double> tempos;
    // Tempos are read from the designs, not measured in the audio. The set drops duplicates and
    // sorts, so equal sizes mean that no two songs share a tempo, and its two ends are the slowest
    // and the fastest.
    for (const SampleSong& song : SampleSongs::all()) tempos.insert(song.design.beatsPerMinute);
    EXPECT_EQ(tempos.size(), SampleSongs::all().size());
    EXPECT_LE(*tempos.begin(), 80);
    EXPECT_GE(*tempos.rbegin(), 170);

    double sparsest = 1e9;
    double densest = 0;
    for (const PublishedSong& song : songs_) {
        ASSERT_TRUE(song.audio) << song.entry.title;
        const double seconds = song.audio->lengthSeconds();
        EXPECT_GE(seconds, 60) << song.entry.title;
        EXPECT_LE(seconds, 120) << song.entry.title;
        // The published chart is one the publisher passes against this very audio.
        EXPECT_TRUE(ChartLint::problemsOf(song.level, {}, seconds).empty()) << song.entry.title;
        // Counts taps only, with held notes left out: 180 taps over 90 s make 2 a second.
        const double perSecond = static_cast<double>(song.level.beatList.size()) / seconds;
        sparsest = std::min(sparsest, perSecond);
        densest = std::max(densest, perSecond);
        EXPECT_FALSE(song.level.longBeatList.empty()) << song.entry.title << " has held notes";
    }
    std::printf("taps a second: %.2f to %.2f\n", sparsest, densest);
    // If the sparsest chart has 0.8 taps a second, the densest needs more than 2.
    EXPECT_GT(densest, 2.5 * sparsest);
}

// The published audio strikes where its chart says: sound rises sharply just after each tap and each held note's
// start, and far less three eighths of a beat later. A chart late or early by tens of milliseconds, at another
// tempo, or published with another song's audio fails.
TEST_F(SampleCatalogue, ChartsStrikeOnTheirMusicsNotes) {
    for (const PublishedSong& song : songs_) {
        SCOPED_TRACE(song.entry.title);
        ASSERT_TRUE(song.audio);
        const SignalProbe signal(song.audio->samples(), song.audio->sampleRate());
        // At 120 beats a minute a beat is 500 ms, which puts the comparison point 187.5 ms after
        // each moment.
        const double beatMs = 60000.0 / SampleSongs::song(song.entry.id).design.beatsPerMinute;
        std::vector<std::int32_t> moments = song.level.beatList;
        // longBeatList alternates start and end, so stepping by two picks the starts. The ends are
        // left out because letting go of a note need not strike anything.
        for (std::size_t i = 0; i < song.level.longBeatList.size(); i += 2) moments.push_back(song.level.longBeatList[i]);
        double onMoments = 0;
        double between = 0;
        for (const auto moment : moments) {
            onMoments += signal.riseAt(moment);
            between += signal.riseAt(moment + 0.375 * beatMs);
        }
        const auto count = static_cast<double>(moments.size());
        std::printf("%-14s rise at the chart's moments %.1f dB, three eighths of a beat later %.1f dB\n",
                    song.entry.title.c_str(), onMoments / count, between / count);
        // Averages over the whole chart, so a single masked note does not fail a song. A chart
        // without moments gives 0 / 0, a NaN that fails both comparisons.
        EXPECT_GT(onMoments / count, 3.0);
        EXPECT_GT(onMoments / count, between / count + 3.0);
    }
}

// The form is heard: each chorus lifts above the verse before it, and the song closes on its tonic.
TEST_F(SampleCatalogue, ChorusesLiftAboveTheirVersesAndSongsEndOnTheirTonic) {
    for (const PublishedSong& song : songs_) {
        const SampleSong& sample = SampleSongs::song(song.entry.id);
        SCOPED_TRACE(sample.design.name);
        ASSERT_TRUE(song.audio);
        const SignalProbe signal(song.audio->samples(), song.audio->sampleRate());
        const SongArranger::Song arranged = SongArranger::arrange(sample);
        // Turns a bar number into milliseconds of the song: at 120 beats a minute with four beats
        // to the bar, eight bars take 16000 ms.
        const auto msAt = [&](int bar) { return arranged.score.secondsAt(bar * arranged.score.beatsPerBar) * 1000; };
        // Points into arranged.form at the latest verse, so arranged has to outlive the loop. A
        // chorus before the first verse has nothing to be compared with and is skipped; two
        // choruses in a row are held to the same verse.
        const SongArranger::Section* verse = nullptr;
        for (const auto& section : arranged.form) {
            const double loudness = signal.loudness(msAt(section.firstBar), msAt(section.firstBar + section.bars));
            if (section.part == SongArranger::Part::Verse) verse = &section;
            if (section.part == SongArranger::Part::Chorus && verse != nullptr) {
                // Both are mean squares, so the factor 1.1 asks for about 0.4 dB more.
                EXPECT_GT(loudness, 1.1 * signal.loudness(msAt(verse->firstBar), msAt(verse->firstBar + verse->bars)))
                    << "the chorus at bar " << section.firstBar;
            }
        }
        const double lastBar = arranged.score.secondsAt(arranged.score.lengthBeats - arranged.score.beatsPerBar) * 1000;
        // Starts 100 ms into the last bar so that the strike, which spreads over many pitches,
        // does not blur the chord.
        const auto ending = signal.chroma(lastBar + 100, lastBar + 700);
        const auto loudest = std::max_element(ending.begin(), ending.end()) - ending.begin();
        // Degree 0 of the scale is its tonic, compared here as a pitch class with the index of the
        // strongest bin.
        EXPECT_EQ(loudest, MusicalScale(sample.design.tonicKey, sample.design.mode).pitchClassOf(0));
    }
}

// Every song and its preview play at one loudness: −14 LUFS within 1 LU, true peaks under −1 dBTP, measured on
// the published MP3s as a player's device reads them.
TEST_F(SampleCatalogue, SongsAndPreviewsPlayAtOneLoudness) {
    for (const PublishedSong& song : songs_) {
        SCOPED_TRACE(song.entry.title);
        ASSERT_TRUE(song.audio);
        const auto preview = AudioClip::decodeMp3File(catalogue / song.entry.previewUrl);
        // Has to stop the test here, because the loop below reads through the preview's clip.
        ASSERT_TRUE(preview.ok());
        // Plain pointers are enough: song and preview keep their clips alive until the loop ends.
        for (const auto* clip : {song.audio.get(), preview.clip.get()}) {
            const auto reading = LoudnessMeter::measure(clip->samples(), clip->channels(), clip->sampleRate());
            EXPECT_NEAR(reading.integratedLufs, -14, 1.0) << clip->name();
            // True peak estimates the wave between the samples, so it can lie above the highest
            // sample.
            EXPECT_LE(reading.truePeakDbtp, -1.0) << clip->name();
        }
    }
}

}  // namespace
}  // namespace beatfall
