/*
 * Renders small hand-made charts with SongSynthesizer and measures the samples with SignalProbe,
 * so the checks rest on what can be heard: where strikes fall, which tones sound and how loud they
 * are. The ShortSong tests share one buffer that is rendered once for the suite and must stay
 * unchanged, while the chord and skipped-moment tests render charts of their own. The length tests
 * compare plain millisecond sums, and the preview tests cut a numeric ramp instead of a song, so
 * that each frame can be traced to its source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "SignalProbe.h"
#include "support/LogCapture.h"
#include "synth/Harmony.h"
#include "synth/SongSynthesizer.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

// Nine seconds that use every kind of moment: count-in, a secondary beat, single and double beats, a slow and a
// fast colour change, a held and a double held note.
MusicItem shortChart() {
    MusicItem level;
    level.id = 7;
    level.title = "short";
    level.primarryStarterBeat = {300, 800, 1300, 1800};
    level.secondryStarterBeat = {2050};
    // 3260 stands twice for the double beat. Neighbouring moments are 480 ms apart, which leaves
    // room between them for the quiet spots probed below.
    level.beatList = {2300, 2780, 3260, 3260, 3740};
    level.base1List = {2300, 2780, 3260, 3740};
    level.changeColorSlowList = {3000};
    // Held lists are read in pairs of start and end, here 4300 to 5300. The slow change comes
    // before this note and the fast one before the double note, and the chord numbers in
    // HeldNotesSingFromStartToEnd depend on that order.
    level.longBeatList = {4300, 5300};
    level.changeColorFastList = {5600};
    level.doubleLongBeatList = {5800, 6600};
    level.endTime = 7000;
    return level;
}

class ShortSong : public ::testing::Test {
protected:
    // Rendering once keeps the suite quick. The pointer is static because gtest makes a new
    // fixture object for each test.
    static void SetUpTestSuite() { song_ = new StereoBuffer(SongSynthesizer::render(shortChart())); }
    static void TearDownTestSuite() {
        delete song_;
        song_ = nullptr;
    }
    // The probe copies the sound into vectors of its own, so the returned object does not refer to
    // the shared buffer.
    static SignalProbe probe() { return SignalProbe(song_->samples(), song_->sampleRate()); }

    static StereoBuffer* song_;
};
StereoBuffer* ShortSong::song_ = nullptr;

TEST_F(ShortSong, LastsTheLevelPlusTheTailAtFullQualityWithoutClipping) {
    EXPECT_EQ(song_->sampleRate(), 44100);
    // 7000 ms of level plus a 2000 ms tail is 9000 ms, and at 44.1 frames per ms that gives 396900
    // frames. Multiplying by 441 before dividing by 10 keeps the sum in whole numbers.
    EXPECT_EQ(song_->frameCount(), 9000u * 441 / 10);
    // Nearness to the peak level fails a song that is too quiet as well as one that is too loud.
    EXPECT_NEAR(song_->peak(), SongSynthesizer::peakLevel, 1e-6);
}

TEST_F(ShortSong, EveryStrikeStartsOnItsMoment) {
    const auto level = shortChart();
    // Only starts are listed: the ends at 5300 and 6600 and the colour changes at 3000 and 5600
    // are not expected to strike.
    std::vector<std::int32_t> strikes = {2300, 2780, 3260, 3740, 4300, 5800};
    strikes.insert(strikes.end(), level.primarryStarterBeat.begin(), level.primarryStarterBeat.end());
    strikes.insert(strikes.end(), level.secondryStarterBeat.begin(), level.secondryStarterBeat.end());
    const auto signal = probe();
    for (const auto moment : strikes) {
        const auto onset = signal.onsetNear(moment);
        ASSERT_TRUE(onset.has_value()) << "no strike at " << moment << " ms";
        // onsetNear returns the start of a 0.25 ms slice, so one slice early is the finest error
        // it can tell apart.
        EXPECT_GE(*onset, moment - 0.25) << "strike before " << moment << " ms";
        EXPECT_LE(*onset, moment + 1.0) << "strike late at " << moment << " ms";
        EXPECT_GT(signal.strikeEnergy(moment, moment + 10), 20 * signal.strikeEnergy(moment - 30, moment - 5))
            << "no sharp rise at " << moment << " ms";
    }
    // Between the moments nothing is struck.
    for (const double quiet : {550.0, 2540.0, 3500.0, 4800.0}) {
        // Each spot lies at least 240 ms from a strike, well outside the 40 ms onsetNear looks
        // back. 4800 falls inside the held note, so a tone that merely goes on must not count as a
        // start.
        EXPECT_FALSE(signal.onsetNear(quiet).has_value()) << "a strike at " << quiet << " ms";
    }
}

TEST_F(ShortSong, HeldNotesSingFromStartToEnd) {
    const auto signal = probe();
    // The held note starts after the change to the second chord: its top tone, an octave up.
    const double heldTone = Harmony::frequencyOf(Harmony::chordOf(1).tones[2] + 12);
    // The window stops 20 ms before the release at 5300. The two it is compared with lie between
    // other notes: 5520 to 5780 ends before the double note at 5800, and 3800 to 4280 before this
    // note begins.
    const double whileHeld = signal.strengthOf(heldTone, 4900, 5280);
    EXPECT_GT(whileHeld, 10 * signal.strengthOf(heldTone, 5520, 5780)) << "the tone outlasts its release";
    EXPECT_GT(whileHeld, 10 * signal.strengthOf(heldTone, 3800, 4280)) << "the tone starts before its note";

    // The double held note, after the fast change to the third chord, sounds two tones together until its end.
    for (const int tone : {Harmony::chordOf(2).tones[0] + 12, Harmony::chordOf(2).tones[2] + 12}) {
        const double frequency = Harmony::frequencyOf(tone);
        // The note ends at 6600, so the later window gives its release 700 ms to die away.
        EXPECT_GT(signal.strengthOf(frequency, 6300, 6580), 10 * signal.strengthOf(frequency, 7300, 7600))
            << frequency << " Hz";
    }
}

TEST_F(ShortSong, CountInClicksAreHighWoodblocksWithTheLastAccented) {
    const auto signal = probe();
    // Binding to a data member of the temporary chart keeps the whole chart alive until the test
    // ends. A reference returned by a function would not.
    const auto& count = shortChart().primarryStarterBeat;
    for (const auto moment : count) {
        // Over 15 ms a single crossing counts as about 67 per second, so the rate is coarse and
        // the check asks for a clear factor of two.
        EXPECT_GT(signal.crossingRate(moment, moment + 15), 2 * signal.crossingRate(2300, 2315))
            << "count-in at " << moment << " ms is not above the beat";
    }
    const double firstClick = signal.peak(count.front(), count.front() + 30);
    EXPECT_GT(signal.peak(count.back(), count.back() + 30), 1.4 * firstClick);
    EXPECT_LT(signal.peak(2050, 2080), 0.7 * firstClick) << "the secondary beat should be softer";
}

TEST_F(ShortSong, SameChartGivesTheSameSamples) {
    // Samples are compared exactly, so any unseeded randomness or state carried over from an
    // earlier render fails here.
    EXPECT_EQ(SongSynthesizer::render(shortChart()).samples(), song_->samples());
}

// The pad's bass names the chord: A before the change, F after it, once the change's own fade is over.
struct ColourChangeCase {
    const char* name;
    bool fast;
    // Start of the 800 ms window in which the new chord must dominate. With the change at 3000,
    // the slow kind is given 1400 ms to settle and the fast kind 60 ms.
    double settledMs;
};

class ColourChange : public ::testing::TestWithParam<ColourChangeCase> {};

TEST_P(ColourChange, MovesThePadToTheNextChord) {
    // The chart has no notes, so no struck or held tone can hide the bass being measured.
    MusicItem level;
    level.endTime = 6000;
    (GetParam().fast ? level.changeColorFastList : level.changeColorSlowList) = {3000};
    const auto song = SongSynthesizer::render(level);
    const SignalProbe signal(song.samples(), song.sampleRate());
    const double before = Harmony::frequencyOf(Harmony::chordOf(0).bass);
    const double after = Harmony::frequencyOf(Harmony::chordOf(1).bass);
    EXPECT_GT(signal.strengthOf(before, 1500, 2990), 5 * signal.strengthOf(after, 1500, 2990));
    const double settled = GetParam().settledMs;
    EXPECT_GT(signal.strengthOf(after, settled, settled + 800), 5 * signal.strengthOf(before, settled, settled + 800));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColourChange,
                         ::testing::Values(ColourChangeCase{"slow", false, 4400}, ColourChangeCase{"fast", true, 3060}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SongLength, IsTheEndTimeOrTheLastMomentPlusTheTail) {
    MusicItem level;
    level.endTime = 78000;
    EXPECT_EQ(SongSynthesizer::songMillisecondsOf(level), 80000);
    // The last moment, 90000, now lies past endTime, so the length is 90000 + 2000. The empty
    // chart below is the tail alone.
    level.longBeatList = {1000, 90000};
    EXPECT_EQ(SongSynthesizer::songMillisecondsOf(level), 92000) << "a note past endTime still sounds";
    EXPECT_EQ(SongSynthesizer::songMillisecondsOf(MusicItem{}), 2000);

    MusicItem endless;
    // Adding the 2000 ms tail to this value would leave the 32-bit range, so both calls must throw
    // rather than wrap round to a wrong length.
    endless.endTime = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(SongSynthesizer::songMillisecondsOf(endless), SynthError);
    EXPECT_THROW(SongSynthesizer::render(endless), SynthError);
}

TEST(SongMoments, ThatCannotSoundAreSkippedWithAWarning) {
    MusicItem level;
    level.endTime = 2000;
    // Three faults in one chart: a beat before zero, a pair whose end precedes its start, and a
    // start without an end. Each costs only its own note, and the beat at 1000 must survive.
    level.beatList = {-500, 1000};
    level.longBeatList = {1500, 1200};
    level.doubleLongBeatList = {1600};
    // The capture has to exist before the render, which is when the warnings are logged.
    testing::LogCapture log;
    const auto song = SongSynthesizer::render(level);
    EXPECT_TRUE(log.contains("-500 ms")) << "the beat before the start";
    EXPECT_TRUE(log.contains("ends (1200 ms) before it starts (1500 ms)"));
    EXPECT_TRUE(log.contains("doubleLongBeatList ends with a start that has no end"));

    const SignalProbe signal(song.samples(), song.sampleRate());
    ASSERT_TRUE(signal.onsetNear(1000).has_value()) << "the playable beat still sounds";
    EXPECT_FALSE(signal.onsetNear(1500).has_value());
    EXPECT_FALSE(signal.onsetNear(1600).has_value());
}

// A ramp makes every frame tell where it came from.
StereoBuffer ramp(double seconds) {
    StereoBuffer buffer(44100, static_cast<std::size_t>(seconds * 44100));
    for (std::size_t frame = 0; frame < buffer.frameCount(); ++frame) {
        // Over 40 s neighbouring frames differ by about 2.8e-7, more than the spacing of floats
        // below 0.5, so a cut that is one frame off breaks the equality. The right channel is
        // negated to expose swapped channels.
        const float value = 0.5f * static_cast<float>(frame) / static_cast<float>(buffer.frameCount());
        buffer.add(frame, value, -value);
    }
    return buffer;
}

TEST(SongPreview, IsTheMiddleFifteenSecondsFadedInAndOut) {
    const auto song = ramp(40);
    const auto preview = SongSynthesizer::preview(song);
    ASSERT_EQ(preview.frameCount(), 15u * 44100);
    // (1764000 - 661500) / 2 = 551250 frames, so the preview starts 12.5 s into the song.
    const std::size_t start = (song.frameCount() - preview.frameCount()) / 2;
    // At 2, 7 and 12 s the samples must equal the song's exactly, so the fade-in has to be over by
    // the first and the fade-out not yet begun at the last.
    for (const std::size_t frame : {std::size_t{2 * 44100}, std::size_t{7 * 44100}, std::size_t{12 * 44100}}) {
        EXPECT_EQ(preview.left(frame), song.left(start + frame));
        EXPECT_EQ(preview.right(frame), song.right(start + frame));
    }
    EXPECT_EQ(preview.left(0), 0.0f);
    EXPECT_EQ(preview.left(preview.frameCount() - 1), 0.0f);
    EXPECT_LT(preview.left(22050), 0.8f * song.left(start + 22050)) << "still fading in at 0.5 s";
    EXPECT_LT(preview.left(preview.frameCount() - 44100), 0.8f * song.left(start + preview.frameCount() - 44100))
        << "fading out in the last two seconds";
}

TEST(SongPreview, OfAShortSongIsAllOfIt) {
    const auto song = ramp(6);
    const auto preview = SongSynthesizer::preview(song);
    ASSERT_EQ(preview.frameCount(), song.frameCount());
    // The middle is untouched and the first frame silent, so a song under 15 s is faded too, but
    // its fades do not meet.
    EXPECT_EQ(preview.left(3 * 44100), song.left(3 * 44100));
    EXPECT_EQ(preview.left(0), 0.0f);
}

}  // namespace
}  // namespace beatfall
