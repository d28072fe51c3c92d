#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "catalogue/rules/PlayerLibrary.h"
#include "catalogue/rules/SongFilesCheck.h"
#include "catalogue/rules/SongImporter.h"
#include "economy/rules/DBUtils.h"
#include "engine/audio/Mp3Encoder.h"
#include "game/ImportedSongIds.h"
#include "level/rules/ChartImportError.h"
#include "services/AndroidCaller.h"
#include "support/FileSizeLimit.h"
#include "support/FileText.h"
#include "support/ProgressStore.h"
#include "support/SoundFiles.h"
#include "support/ZipMaker.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// 150 beats a minute (400 ms a beat); x 64, 192, 320, 448 are the four columns. A chord of two at 1400, a hold
// from 1800 to 3000 with a tap at 2600 under it, a chord of three at 3400 (a double beat, one note folded), and
// two holds from 4200 (a double hold to the shorter end, 4800).
const std::string kOsuHard = R"(osu file format v14

[General]
AudioFilename: Song.ogg
PreviewTime: 1000
Mode: 3

[Metadata]
Title:Rain
TitleUnicode:باران
Version:Hard

[Difficulty]
CircleSize:4

[TimingPoints]
200,400,4,1,0,100,1,0

[HitObjects]
64,192,1000,1,0,0:0:0:0:
192,192,1400,1,0,0:0:0:0:
320,192,1400,1,0,0:0:0:0:
448,192,1800,128,0,3000:0:0:0:0:
64,192,2600,1,0,0:0:0:0:
192,192,3400,1,0,0:0:0:0:
320,192,3400,1,0,0:0:0:0:
448,192,3400,1,0,0:0:0:0:
64,192,4200,128,0,5000:0:0:0:0:
192,192,4200,128,0,4800:0:0:0:0:
)";

const std::string kOsuEasy = R"(osu file format v14
[General]
AudioFilename: song.ogg
Mode: 3
[Metadata]
Title:Rain
Version:Easy
[Difficulty]
CircleSize:7
[HitObjects]
36,192,1000,1,0
256,192,2000,1,0
475,192,3000,1,0
)";

const std::string kOsuStandard = R"(osu file format v14
[General]
AudioFilename: song.ogg
Mode: 0
[Metadata]
Version:Normal
[HitObjects]
256,192,1000,1,0
)";

// Beat 0 at 0.1 s; 120 beats a minute, 240 from beat 4; a stop of 0.25 s after beat 2, a delay of 0.1 s before
// beat 5, beat 6 warped. Times: beat 0 100 ms; beat 2 1100; beat 3 1850 (the stop); beat 4 2350; beat 5 2350 +
// 250 + 100 = 2700; beat 7 2950 (beat 6 takes no time).
const std::string kSm = R"(#TITLE:Wind;
#MUSIC:wind.ogg;
#OFFSET:-0.100;
#BPMS:0.000=120.000,4.000=240.000;
#STOPS:2.000=0.250;
#DELAYS:5.000=0.100;
#WARPS:6.000=1.000;
#NOTES:dance-single::Medium:4:0,0,0,0,0:
1000
0000
1000
2000
,
3000
0110
0001
0100
;
)";

class Importer : public ::testing::Test {
protected:
    Importer() { std::filesystem::create_directories(songs()); }

    std::filesystem::path songs() const { return progress.folder() / "songs"; }

    std::filesystem::path writeOgg(const std::string& name, double seconds = 8) const {
        const auto file = songs() / name;
        testing::writeToneFile(file, testing::SoundFormat::OggVorbis, seconds);
        return file;
    }

    std::filesystem::path writeOsz(std::vector<testing::ZipEntry> entries) const {
        entries.push_back({"Song.ogg", testing::readFile(writeOgg("for-archive.ogg"))});
        const auto file = songs() / "rain.osz";
        testing::writeZip(file, entries);
        return file;
    }

    std::filesystem::path writeSm(const std::string& text) const {
        writeOgg("wind.ogg");
        const auto file = songs() / "wind.sm";
        testing::writeFile(file, text);
        return file;
    }

    MusicItem storedLevel(std::int32_t id) const {
        return SongFilesCheck::levelOf(testing::readFile(ContentCache::onDevice().metadataFile(id)));
    }

    // Nothing of a refused file is on the device.
    void expectNothingAdded() const {
        const ContentCache cache = ContentCache::onDevice();
        EXPECT_TRUE(std::filesystem::is_empty(cache.musicsDirectory()));
        EXPECT_TRUE(std::filesystem::is_empty(cache.metadataDirectory()));
        EXPECT_TRUE(std::filesystem::is_empty(cache.previewDirectory()));
        EXPECT_THAT(DBUtils::getDbMusic(), IsEmpty());
    }

    testing::ProgressStore progress;
    SongImporter importer{ContentCache::onDevice()};
};

TEST_F(Importer, TakesEachManiaDifficultyOfAnArchiveWithItsExactTimes) {
    const auto outcome = importer.importFile(
        writeOsz({{"Rain (Hard).osu", kOsuHard}, {"Rain (Easy).osu", kOsuEasy}, {"Rain (Normal).osu", kOsuStandard}}));
    ASSERT_THAT(outcome.songs, SizeIs(2));
    ASSERT_THAT(outcome.leftOut, SizeIs(1));
    EXPECT_THAT(outcome.leftOut[0], HasSubstr("osu!standard"));

    const SongImporter::Song& hard = outcome.songs[0];
    EXPECT_TRUE(ImportedSongIds::isImported(hard.id));
    EXPECT_EQ(hard.title, "باران [Hard]");
    EXPECT_EQ(hard.chart, "Hard");
    EXPECT_EQ(hard.taps, 2);
    EXPECT_EQ(hard.doubles, 2);
    EXPECT_EQ(hard.holds, 2);
    EXPECT_EQ(hard.folded, 1);
    EXPECT_EQ(hard.endTimeMs, 6800);
    const MusicItem level = storedLevel(hard.id);
    EXPECT_EQ(level.id, hard.id);
    EXPECT_EQ(level.title, hard.title);
    EXPECT_THAT(level.beatList, ElementsAre(1000, 1400, 1400, 2600, 3400, 3400));
    EXPECT_THAT(level.base1List, ElementsAre(1000, 1400, 2600, 3400));
    EXPECT_THAT(level.longBeatList, ElementsAre(1800, 3000));
    EXPECT_THAT(level.doubleLongBeatList, ElementsAre(4200, 4800));
    EXPECT_THAT(level.primarryStarterBeat, ElementsAre(200, 600));
    EXPECT_EQ(level.endTime, 6800);

    EXPECT_EQ(outcome.songs[1].title, "Rain [Easy]");
    EXPECT_THAT(storedLevel(outcome.songs[1].id).beatList, ElementsAre(1000, 2000, 3000));
    // Stored as a downloaded song is: its three files (the Ogg made MP3) and its record, in the player's library.
    const ContentCache cache = ContentCache::onDevice();
    for (const SongImporter::Song& song : outcome.songs) {
        EXPECT_TRUE(cache.hasSongFiles(song.id));
        EXPECT_EQ(SongFilesCheck::audioProblem(cache.musicFile(song.id)), "");
        EXPECT_EQ(SongFilesCheck::audioProblem(cache.previewFile(song.id)), "");
    }
    EXPECT_THAT(PlayerLibrary::songs(), SizeIs(2));
    const auto categories = PlayerLibrary::withLibrary({});
    ASSERT_THAT(categories, SizeIs(1));
    EXPECT_EQ(categories[0].name, "آهنگ‌های من");
}

TEST_F(Importer, TimesAStepManiaChartByItsStopsDelaysWarpsAndOffset) {
    const auto outcome = importer.importFile(writeSm(kSm));
    ASSERT_THAT(outcome.songs, SizeIs(1));
    const SongImporter::Song& song = outcome.songs[0];
    EXPECT_EQ(song.title, "Wind [Medium]");
    const MusicItem level = storedLevel(song.id);
    EXPECT_THAT(level.beatList, ElementsAre(100, 1100, 2700, 2700, 2950));
    EXPECT_THAT(level.longBeatList, ElementsAre(1850, 2350));
    EXPECT_THAT(level.doubleLongBeatList, IsEmpty());
    EXPECT_EQ(level.endTime, 4950);
    EXPECT_EQ(song.taps, 3);
    EXPECT_EQ(song.doubles, 1);
    EXPECT_EQ(song.holds, 1);
    EXPECT_EQ(song.folded, 0);
    EXPECT_EQ(song.toJsonLine(),
              "{\"id\":" + std::to_string(song.id) + ",\"title\":\"Wind [Medium]\",\"from\":\"" +
                  (songs() / "wind.sm").string() +
                  "\",\"chart\":\"Medium\",\"chartedFromAudio\":false,\"taps\":3,\"doubles\":1,\"holds\":1,\"folded\":0,\"endTimeMs\":4950}");
}

TEST_F(Importer, GivesTheSameChartTheSameIdAndOneRecord) {
    const auto file = writeSm(kSm);
    const std::int32_t first = importer.importFile(file).songs.at(0).id;
    EXPECT_EQ(importer.importFile(file).songs.at(0).id, first);
    EXPECT_THAT(DBUtils::getDbMusic(), SizeIs(1));
    // Another chart is another song.
    std::string other = kSm;
    other.replace(other.find("Medium"), 6, "Hard");
    testing::writeFile(songs() / "wind.sm", other);
    EXPECT_NE(importer.importFile(file).songs.at(0).id, first);
}

// Two songs of one hash: the one stored keeps the id, the new one takes the next, on every import.
TEST_F(Importer, ASongWhoseIdIsTakenByAnotherTakesTheNext) {
    const auto file = writeSm(kSm);
    const std::int32_t id = importer.importFile(file).songs.at(0).id;
    const ContentCache cache = ContentCache::onDevice();
    MusicItem other;
    other.id = id;
    other.title = "another song";
    other.beatList = {1000};
    other.endTime = 5000;
    other.musicUrl = "musics/" + std::to_string(id) + ".mp3";
    testing::writeFile(cache.metadataFile(id), AndroidCaller::encrypt(other.toJson()));
    const std::int32_t next = id == ImportedSongIds::kLast ? ImportedSongIds::kFirst : id + 1;
    EXPECT_EQ(importer.importFile(file).songs.at(0).id, next);
    EXPECT_EQ(importer.importFile(file).songs.at(0).id, next);
    EXPECT_EQ(storedLevel(id).title, "another song");
}

// A song alone is charted from its sound and stored as a playable level like any imported chart.
TEST_F(Importer, ChartsASongThatComesWithoutAChart) {
    const std::vector<float> clicks = testing::clickTrack(12);
    const auto file = songs() / "clicks.mp3";
    Mp3Encoder::encodeToFile(clicks, {1, 44100, 192}, file);

    const auto outcome = importer.importFile(file);
    ASSERT_THAT(outcome.songs, SizeIs(1));
    const SongImporter::Song& song = outcome.songs[0];
    EXPECT_TRUE(song.chartedFromAudio);
    EXPECT_EQ(song.title, "clicks");
    EXPECT_THAT(song.toJsonLine(), HasSubstr("\"chart\":\"\",\"chartedFromAudio\":true"));
    const MusicItem level = storedLevel(song.id);
    // One click every 500 ms from 1 s to 11 s: each charted, on its click.
    ASSERT_GE(level.beatList.size(), 18u);
    for (const std::int32_t ms : level.beatList) EXPECT_LE(std::abs((ms - 1000 + 250) % 500 - 250), 20) << ms;
    EXPECT_EQ(song.taps + 2 * song.doubles, static_cast<int>(level.beatList.size()));
}

struct Refusal {
    const char* name;
    const char* file;
    std::string text;
    const char* reason;
};

class RefusedImport : public Importer, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedImport, SaysWhyAndAddsNothing) {
    writeOgg("wind.ogg");
    testing::writeFile(songs() / "noise.ogg", "not a sound at all");
    const auto file = songs() / GetParam().file;
    testing::writeFile(file, GetParam().text);
    try {
        importer.importFile(file);
        ADD_FAILURE() << "imported";
    } catch (const ChartImportError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
    }
    expectNothingAdded();
}

std::string smWithMusic(const std::string& music) {
    std::string text = kSm;
    text.replace(text.find("wind.ogg"), 8, music);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedImport,
    ::testing::Values(Refusal{"NotAChart", "song.mid", "MThd", "not a chart or song this game reads"},
                      Refusal{"SongNotSound", "song.flac", "fLaC but no more", "its audio cannot be played"},
                      Refusal{"NoAudio", "wind.sm", smWithMusic("gone.ogg"), "not beside"},
                      Refusal{"AudioOutOfTheFolder", "wind.sm", smWithMusic("../wind.ogg"), "not a file beside"},
                      Refusal{"AudioNotSound", "wind.sm", smWithMusic("noise.ogg"), "cannot be played"},
                      Refusal{"NotAnArchive", "rain.osz", "not a zip", "zip"},
                      Refusal{"OnlyStandard", "rain.osu", kOsuStandard, "osu!standard"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Importer, RefusesAHostileArchiveWhole) {
    const auto file = writeOsz({{"Rain (Hard).osu", kOsuHard}, {"../../evil.osu", kOsuEasy}});
    EXPECT_THROW(importer.importFile(file), ChartImportError);
    testing::writeZip(file, {{"Rain (Hard).osu", kOsuHard}, {"Song.ogg", "/etc/passwd", true}});
    EXPECT_THROW(importer.importFile(file), ChartImportError);
    testing::writeZip(file, {{"readme.txt", "no charts"}});
    EXPECT_THROW(importer.importFile(file), ChartImportError);
    expectNothingAdded();
}

// A disk that fills while the songs are written leaves none of them; imported again, the songs on the device
// keep their files. The Easy difficulty plays a short song whose MP3 fits under the limit, Hard one that does not,
// so the disk fills after the first song went in.
TEST_F(Importer, AFullDiskLeavesNothingHalfAddedAndNothingLost) {
    std::string easy = kOsuEasy;
    easy.replace(easy.find("song.ogg"), 8, "short.ogg");
    const auto file = writeOsz({{"Rain (Easy).osu", easy},
                                {"Rain (Hard).osu", kOsuHard},
                                {"short.ogg", testing::readFile(writeOgg("short.ogg", 4))}});
    const auto importOnAFullDisk = [&] {
        // room for the archive's Ogg and the short song's MP3, not for the long one's
        const testing::FileSizeLimit limit(150 * 1024);
        try {
            importer.importFile(file);
            ADD_FAILURE() << "imported";
        } catch (const ChartImportError& error) {
            EXPECT_THAT(error.what(), HasSubstr("cannot add the songs of rain.osz"));
        }
    };
    importOnAFullDisk();
    expectNothingAdded();

    const auto songs = importer.importFile(file).songs;
    ASSERT_THAT(songs, SizeIs(2));
    importOnAFullDisk();
    const ContentCache cache = ContentCache::onDevice();
    for (const SongImporter::Song& song : songs) {
        EXPECT_TRUE(cache.hasSongFiles(song.id)) << song.title;
        EXPECT_EQ(SongFilesCheck::audioProblem(cache.musicFile(song.id)), "");
        EXPECT_EQ(storedLevel(song.id).title, song.title);
    }
    EXPECT_THAT(DBUtils::getDbMusic(), SizeIs(2));
}

}  // namespace
}  // namespace beatfall
