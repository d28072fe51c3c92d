/*
 * Puts charts through SynthJob::run in a temporary folder and judges the job by the files it
 * leaves. The first test decodes the MP3 and holds its length and timing against a direct render,
 * its strikes against the chart. One parameterised suite turns a text chart into song, preview and
 * level JSON; another feeds in charts that must end in a SynthError. JSON charts and the signal
 * probe count in milliseconds, text charts in seconds.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SignalProbe.h"
#include "engine/audio/AudioClip.h"
#include "level/rules/MusicItem.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "synth/SongSynthesizer.h"
#include "synth/SynthError.h"
#include "synth/SynthJob.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

using testing::readFile;
using testing::writeFile;

// Rendered twice by the first test, once through the job and once directly, so it must give the
// same level on each call. 2333 stands twice to cover two beats on one moment; longBeatList holds
// a start and its end, 3300 to 3900.
MusicItem beatChart() {
    MusicItem level;
    level.id = 31;
    level.title = "beats";
    level.beatList = {400, 900, 1377, 1861, 2333, 2333, 2950};
    level.longBeatList = {3300, 3900};
    level.primarryStarterBeat = {100};
    level.endTime = 4000;
    return level;
}

// The whole road a song takes to a player: chart file → synthesiser → MP3 file → the game's decoder.
TEST(SynthJob, MakesAnMp3WhoseStrikesKeepTheChartsMoments) {
    testing::TempDir dir;
    writeFile(dir / "song.json", beatChart().toJson());
    SynthOptions options;
    options.level = (dir / "song.json").string();
    options.out = dir / "out" / "song.mp3";
    const auto result = SynthJob::run(options);
    // The song runs two seconds past the level's end: 4000 ms + 2 s = 6.0 s. No preview path was
    // set, hence the zero length below.
    EXPECT_DOUBLE_EQ(result.songSeconds, 6.0);
    EXPECT_EQ(result.previewSeconds, 0.0);

    const auto decoded = AudioClip::decodeMp3File(options.out);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.clip->channels(), 2);
    EXPECT_EQ(decoded.clip->sampleRate(), 44100);
    // Gapless decoding gives back exactly the frames made: the encoder's delay and padding neither lengthen nor
    // shift the song.
    const auto made = SongSynthesizer::render(beatChart());
    EXPECT_EQ(decoded.clip->frameCount(), made.frameCount());
    const SignalProbe signal(decoded.clip->samples(), decoded.clip->sampleRate());
    // LAME delays its output by about 1100 frames; an uncompensated delay would show here. The mastering's high
    // shelf delays the highs by a frame or two (under 0.07 ms), which the best-matching lag follows.
    EXPECT_LE(std::abs(SignalProbe(made.samples(), made.sampleRate()).lagOf(signal, 1300, 1600, 2000)), 3);

    // The doubled 2333 is probed once, and 3900 is left out because it ends a held note and
    // strikes nothing.
    for (const double moment : {100.0, 400.0, 900.0, 1377.0, 1861.0, 2333.0, 2950.0, 3300.0}) {
        const auto onset = signal.onsetNear(moment);
        ASSERT_TRUE(onset.has_value()) << "no strike at " << moment << " ms";
        // MP3 blocks smear a strike's first millisecond a little ahead of it (pre-echo), never later.
        EXPECT_NEAR(*onset, moment, 2.0) << "strike at " << moment << " ms";
        // The earlier window closes 10 ms before the moment, which keeps the pre-echo out of what
        // counts as quiet.
        EXPECT_GT(signal.strikeEnergy(moment, moment + 10), 10 * signal.strikeEnergy(moment - 40, moment - 10));
    }
    // A finished job must leave no .partial file beside the song.
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "song.mp3.partial"));
}

// An empty title or id leaves that option unset, and the expected values are then the defaults the
// job writes into the level.
struct TextChartCase {
    const char* name;
    std::optional<std::string> title;
    std::optional<std::int32_t> id;
    std::string expectedTitle;
    std::int32_t expectedId;
};

class SynthTextChart : public ::testing::TestWithParam<TextChartCase> {};

TEST_P(SynthTextChart, WritesTheLevelWithItsIdentityAndAPreview) {
    testing::TempDir dir;
    // Each row is seconds, a tab and letters. B at 1.0 gives 1000, bb at 1.5 gives 1500 twice, and
    // the two A rows pair up as one held note, 2250 to 3000. The S row adds no beat. Lower case
    // and CRLF line ends must be accepted.
    writeFile(dir / "final.txt", "0.5\tS\r\n1.0\tB\r\n1.5\tbb\r\n2.25\tA\r\n3.0\tA\r\n");
    SynthOptions options;
    options.level = (dir / "final.txt").string();
    options.out = dir / "song.mp3";
    // Neither previews nor data exists yet, so the job has to create the folders it writes to.
    options.preview = dir / "previews" / "song.mp3";
    options.json = dir / "data" / "song.json";
    options.title = GetParam().title;
    options.id = GetParam().id;
    const auto result = SynthJob::run(options);

    const auto level = MusicItem::fromJson(readFile(*options.json));
    EXPECT_EQ(level.beatList, (std::vector<std::int32_t>{1000, 1500, 1500}));
    EXPECT_EQ(level.longBeatList, (std::vector<std::int32_t>{2250, 3000}));
    EXPECT_EQ(level.endTime, 5000) << "two seconds after the last note";
    EXPECT_EQ(level.title, GetParam().expectedTitle);
    EXPECT_EQ(level.id, GetParam().expectedId);
    // Last note at 3 s, level end at 5 s, song end at 7 s.
    EXPECT_DOUBLE_EQ(result.songSeconds, 7.0);

    const auto preview = AudioClip::decodeMp3File(*options.preview);
    ASSERT_TRUE(preview.ok()) << preview.error;
    EXPECT_NEAR(preview.clip->lengthSeconds(), result.previewSeconds, 1e-9);
    const SignalProbe signal(preview.clip->samples(), preview.clip->sampleRate());
    EXPECT_GT(signal.loudness(1000, 5000), 1e-4) << "the preview is not silent";
}

// The Persian title checks that text outside ASCII survives the trip through JSON. GoogleTest
// builds test names from the name field, so it must be unique and made of plain letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Identities, SynthTextChart,
                         ::testing::Values(TextChartCase{"asWritten", std::nullopt, std::nullopt, "MUSIC_TITLE", -2},
                                           TextChartCase{"named", "ترانه", 44, "ترانه", 44}),
                         [](const auto& info) { return std::string(info.param.name); });

// Empty content means the chart is not written, so the missing case still needs a fileName to ask
// for. The complaint is a part of the error text, not the whole of it.
struct BadChart {
    const char* name;
    const char* fileName;  // empty: no file at all
    std::string content;
    std::string complaint;
};

class SynthBadChart : public ::testing::TestWithParam<BadChart> {};

TEST_P(SynthBadChart, IsAClearErrorThatWritesNothing) {
    testing::TempDir dir;
    const auto chart = dir / GetParam().fileName;
    if (!GetParam().content.empty()) writeFile(chart, GetParam().content);
    SynthOptions options;
    options.level = chart.string();
    options.out = dir / "out" / "song.mp3";
    options.json = dir / "out" / "song.json";
    try {
        SynthJob::run(options);
        FAIL() << "made a song";
    } catch (const SynthError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().complaint), std::string::npos) << error.what();
    }
    // Even the folder must be absent: a bad chart has to be refused before any output folder is
    // made.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// Some cases rest on arithmetic. 150000 read as seconds is 41 h 40 min, the sign of a chart
// written in milliseconds. A last beat at -9 s puts the level's end at -7 s, before the start. The
// endTime of 2000000000 still fits 32 bits, so it is refused for its length. The UTF-16 text needs
// its explicit size of 8 because it contains zero bytes, and its literal is split so that the 1 is
// not read as part of the \xFE escape.
INSTANTIATE_TEST_SUITE_P(
    Charts, SynthBadChart,
    ::testing::Values(
        BadChart{"missing", "absent.json", "", "no chart file"},
        BadChart{"otherFormat", "song.mid", "MThd", "a .json level or a .txt chart"},
        BadChart{"notJson", "song.json", "{\"beatList\":[1,", "level JSON is not valid"},
        BadChart{"wrongKind", "song.json", "{\"beatList\":\"soon\"}", "beatList"},
        BadChart{"noBeatJson", "song.json", "{\"endTime\":5000,\"longBeatList\":[100,900]}", "has no beat"},
        BadChart{"noBeatText", "song.txt", "1.0\tA\n2.0\tA\n", "has no beat"},
        BadChart{"tooLong", "song.json", "{\"beatList\":[1000],\"endTime\":2000000000}", "longest allowed"},
        BadChart{"inMilliseconds", "song.txt", "1000\tB\n150000\tB\n", "41 h 40 min"},
        BadChart{"endsBeforeItStarts", "song.txt", "-9\tB\n", "before it starts"},
        BadChart{"utf16", "song.txt",
                 std::string("\xFF\xFE"
                             "1\0\t\0B\0",
                             8),
                 "UTF-16"}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings path names a file that is never created; the job must report that as a SynthError
// and write no song.
TEST(SynthJob, MissingSettingsFileIsAClearError) {
    testing::TempDir dir;
    SynthOptions options;
    options.level = "tutorial";
    options.out = dir / "song.mp3";
    options.settings = dir / "absent-settings.json";
    EXPECT_THROW(SynthJob::run(options), SynthError);
    EXPECT_FALSE(std::filesystem::exists(options.out));
}

}  // namespace
}  // namespace beatfall
