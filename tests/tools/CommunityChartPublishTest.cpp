// Community charts published as they are: osu!mania and StepMania charts in song folders, their audio in Ogg
// Vorbis or FLAC made MP3 for the catalogue.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PublishFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Signature.h"
#include "level/rules/MusicItem.h"
#include "publish/CataloguePublisher.h"
#include "publish/PublishError.h"
#include "services/LevelCipher.h"
#include "support/FileText.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::PublishFixture;

// 120 beats a minute from 0.5 s into the audio: beat b at 500 + 500 b ms. Easy has two taps; Hard a tap, a
// double beat on beat 2 and a hold from beat 4 to beat 6.
const std::string kSm = R"(#TITLE:Wind;
#MUSIC:wind.ogg;
#OFFSET:-0.5;
#BPMS:0=120;
#NOTES:dance-single::Easy:2:0,0,0,0,0:
1000
0000
0100
0000
;
#NOTES:dance-single::Hard:7:0,0,0,0,0:
1000
0000
0110
0000
,
2000
0000
3000
0000
;
)";

// Mode 3 with CircleSize 5 means five columns, and x picks one as floor(x * 5 / 512): 51, 153 and
// 256 fall in columns 0, 1 and 2. So two taps share 1000 ms, and a hold, type 128, runs from 1500
// to 2500 ms.
const std::string kOsu = R"(osu file format v14
[General]
AudioFilename: song.flac
Mode: 3
[Metadata]
Title:Rain
Version:Insane
[Difficulty]
CircleSize:5
[HitObjects]
51,192,1000,1,0
153,192,1000,1,0
256,192,1500,128,0,2500:0:0:0:0:
)";

// GoogleTest builds a fresh fixture for each test, so a test may delete or overwrite song folders
// without disturbing the next.
class CommunityCharts : public ::testing::Test {
protected:
    // Wind holds two charts, so its song.json has to name one; rain holds a single chart and names
    // none. The tone lengths, 10 and 6 seconds, are the ones the audio check expects back.
    CommunityCharts() {
        PublishFixture::write(songs() / "categories.json", R"({"categories": [{"id": "pop", "name": "پاپ"}]})");
        PublishFixture::write(songs() / "wind" / "chart.sm", kSm);
        testing::writeToneFile(songs() / "wind" / "wind.ogg", testing::SoundFormat::OggVorbis, 10);
        PublishFixture::write(songs() / "wind" / "song.json",
                              R"({"id": 9, "title": "باد", "category": "pop", "chart": "Hard"})");
        PublishFixture::write(songs() / "rain" / "chart.osu", kOsu);
        testing::writeToneFile(songs() / "rain" / "song.flac", testing::SoundFormat::Flac, 6);
        PublishFixture::write(songs() / "rain" / "song.json", R"({"id": 10, "title": "باران", "category": "pop"})");
    }

    fs::path songs() const { return dir_ / "songs"; }
    fs::path out() const { return dir_ / "out"; }
    void publish() const { CataloguePublisher::publish({songs(), out(), PublishFixture::kCipherKey, 2}); }
    MusicItem level(std::int32_t id) const {
        const LevelCipher cipher = LevelCipher::fromBase64Key(PublishFixture::kCipherKey);
        return MusicItem::fromJson(cipher.decrypt(testing::readFile(out() / "levels" / (std::to_string(id) + ".txt"))));
    }
    // Returns the message of the PublishError that publishing throws. An exception of another type
    // is not caught here and fails the test.
    std::string refusal() const {
        try {
            publish();
        } catch (const PublishError& error) {
            return error.what();
        }
        // FAIL() returns without a value and would not compile in a function returning a string,
        // so the failure is recorded and an empty text returned.
        ADD_FAILURE() << "published";
        return {};
    }

    testing::TempDir dir_;
};

TEST_F(CommunityCharts, ArePublishedWithExactTimesAndTheirAudioMadeMp3) {
    publish();
    const MusicItem wind = level(9);
    EXPECT_EQ(wind.title, "باد");
    // The third row of the first measure is beat 2, 500 + 2 * 500 = 1500, and its two marked
    // columns give that time twice.
    EXPECT_THAT(wind.beatList, ElementsAre(500, 1500, 1500));
    // Start and end of the hold, side by side in one flat list: 500 + 4 * 500 and 500 + 6 * 500.
    EXPECT_THAT(wind.longBeatList, ElementsAre(2500, 3500));
    EXPECT_EQ(wind.musicUrl, "musics/9.mp3");
    const MusicItem rain = level(10);
    EXPECT_THAT(rain.beatList, ElementsAre(1000, 1000));
    EXPECT_THAT(rain.longBeatList, ElementsAre(1500, 2500));
    for (const auto& [id, seconds] : {std::pair{9, 10.0}, std::pair{10, 6.0}}) {
        const std::string bytes = testing::readFile(out() / "musics" / (std::to_string(id) + ".mp3"));
        const auto decoded = AudioClip::decodeMp3(
            std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), "published");
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        // An MP3 frame of 1152 samples lasts about 26 ms at 44.1 kHz, so the tolerance is under
        // two frames.
        EXPECT_NEAR(decoded.clip->lengthSeconds(), seconds, 0.05);
    }
}

TEST_F(CommunityCharts, ASongFolderOfTheGamesOwnChartMayBringItsAudioInOgg) {
    fs::remove_all(songs() / "rain");
    PublishFixture::write(songs() / "own" / "chart.txt", "1.0\tB\n2.0\tB\n");
    testing::writeToneFile(songs() / "own" / "music.ogg", testing::SoundFormat::OggVorbis, 6);
    PublishFixture::write(songs() / "own" / "song.json", R"({"id": 11, "title": "خود", "category": "pop"})");
    publish();
    EXPECT_THAT(level(11).beatList, ElementsAre(1000, 2000));
    const std::string bytes = testing::readFile(out() / "musics" / "11.mp3");
    EXPECT_EQ(Mp3Signature::check(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())), "");
}

struct Refusal {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* songJson;
    const char* reason;
};

// CommunityCharts already derives from Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CommunityChartRefusal : public CommunityCharts, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CommunityChartRefusal, SaysWhich) {
    PublishFixture::write(songs() / "wind" / "song.json", GetParam().songJson);
    EXPECT_THAT(refusal(), HasSubstr(GetParam().reason));
    // One refused song stops the whole run: not even the output folder exists, though rain's
    // folder is still as valid as in the other tests.
    EXPECT_FALSE(fs::exists(out()));
}

// Apart from the title, each case changes one thing in wind's valid song.json: the chart left out,
// a chart the file lacks, or an id in the imported range.
INSTANTIATE_TEST_SUITE_P(
    SongJson, CommunityChartRefusal,
    ::testing::Values(Refusal{"NoChartNamed", R"({"id": 9, "title": "t", "category": "pop"})",
                              "holds the charts \"Easy\", \"Hard\": name one as \"chart\" in song.json"},
                      Refusal{"UnknownChart", R"({"id": 9, "title": "t", "category": "pop", "chart": "Expert"})",
                              "has no chart \"Expert\""},
                      Refusal{"ImportedRange",
                              R"({"id": 1600000000, "title": "t", "category": "pop", "chart": "Hard"})",
                              "the ids from there on are the songs players import"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
