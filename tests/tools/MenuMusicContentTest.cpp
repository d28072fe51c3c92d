/*
 * Checks the finished menu MP3s against the scores and designs they are meant to follow. The
 * fixture decodes each piece once for the whole suite, and the tests share those clips without
 * changing them, measuring them through SignalProbe. One test covers length, level and fade of
 * every piece in MenuPieces. The other two take the designs in MenuIntros, arrange them again and
 * use the resulting score and form to know where in the audio to listen, so a design changed
 * without rebuilding its audio can fail here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "SignalProbe.h"
#include "common/LoudnessMeter.h"
#include "engine/audio/AudioClip.h"
#include "synth/Arranger.h"
#include "synth/MenuIntros.h"
#include "synth/MenuPieces.h"
#include "synth/MusicalScale.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

const std::filesystem::path assets = BEATFALL_ASSETS_DIR;

std::filesystem::path fileOf(const std::string& piece) {
    return piece == "fast_play" ? assets / "Musics" / "Jingles" / "fast_play.mp3"
                                : assets / "Musics" / (piece + ".mp3");
}

// For amplitudes, not powers: 0.1 gives -20 dB. The floor of 1e-9 makes silence read -180 dB
// instead of minus infinity.
double decibels(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-9)); }

// The menu music as the game finds it in its assets, decoded once with the game's own decoder.
class MenuMusicContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const auto& name : MenuPieces::names()) {
            const auto decoded = AudioClip::decodeMp3File(fileOf(name));
            // A piece that does not decode is left out here and reported by clip(), which names
            // the file in the test that asks for it.
            if (decoded.ok()) clips_[name] = decoded.clip;
        }
    }
    static void TearDownTestSuite() { clips_.clear(); }

    static const AudioClip& clip(const std::string& name) {
        const auto found = clips_.find(name);
        if (found == clips_.end()) throw std::runtime_error("the build makes " + fileOf(name).string());
        return *found->second;
    }

    static std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
};
std::map<std::string, std::shared_ptr<const AudioClip>> MenuMusicContent::clips_;

TEST_F(MenuMusicContent, EveryPieceIsStereoAtItsScoresLengthLoudAndFadesOut) {
    std::printf("%-10s %8s %10s %10s\n", "piece", "seconds", "RMS dBFS", "peak dBFS");
    for (const auto& name : MenuPieces::names()) {
        SCOPED_TRACE(name);
        const AudioClip& audio = clip(name);
        const Score score = MenuPieces::score(name);
        EXPECT_EQ(audio.channels(), 2);
        EXPECT_EQ(audio.sampleRate(), 44100);
        // The tolerance is one frame, about 23 microseconds, so padding left at either end by MP3
        // coding would fail.
        EXPECT_NEAR(audio.lengthSeconds(), score.seconds(), 1.0 / 44100);

        const SignalProbe signal(audio.samples(), audio.sampleRate());
        const double lengthMs = audio.lengthSeconds() * 1000;
        // loudness() is a mean square, so its root is the RMS, here of the two channels' average.
        const double rms = std::sqrt(signal.loudness(0, lengthMs));
        const double peak = signal.peak(0, lengthMs);
        std::printf("%-10s %8.2f %10.1f %10.1f\n", name.c_str(), audio.lengthSeconds(), decibels(rms), decibels(peak));
        EXPECT_GT(decibels(rms), -24) << "near silent";
        EXPECT_LT(decibels(rms), -12);
        EXPECT_LT(peak, 0.99) << "clips";
        // Every piece at the songs' loudness, so the menu's music and the songs follow one another at one volume.
        const auto reading = LoudnessMeter::measure(audio.samples(), audio.channels(), audio.sampleRate());
        EXPECT_NEAR(reading.integratedLufs, -14, 1.0);
        EXPECT_LE(reading.truePeakDbtp, -1.0);
        // A mean square of 1e-4 is an RMS of 0.01, or -40 dB.
        EXPECT_GT(signal.loudness(0, 1000), 1e-4) << "starts at once";

        // The end fades to silence: a tenth of the loudness of the music at full play.
        const double body = signal.loudness(lengthMs * 0.3, lengthMs * 0.6);
        // Both sides are mean squares, so a tenth means at least 10 dB down.
        EXPECT_LT(signal.loudness(lengthMs - 250, lengthMs), 0.1 * body);
        EXPECT_LT(signal.peak(lengthMs - 20, lengthMs), 0.01);
    }
}

// Notes start on the beats of the score's tempo: sound rises sharply just after each beat, and far less three
// eighths of a beat later, where no part strikes. A track late or early by tens of milliseconds, or at another
// tempo, fails.
TEST_F(MenuMusicContent, IntrosStrikeOnTheirBeatGrid) {
    for (const PieceDesign& design : MenuIntros::all()) {
        SCOPED_TRACE(design.name);
        const Score score = Arranger::arrange(design);
        const SignalProbe signal(clip(design.name).samples(), 44100);
        const auto form = Arranger::formOf(design);
        double onBeats = 0;
        double between = 0;
        // Counts beats from the start of section 1 up to the start of section 3, so the form needs
        // at least four sections. The opening section and everything from section 3 on are left
        // out.
        const int firstBeat = form[1].firstBar * design.beatsPerBar;
        const int endBeat = form[3].firstBar * design.beatsPerBar;
        // One offset serves for the whole piece because the tempo is steady; at 120 beats a minute
        // it is 187.5 ms.
        const double offset = score.secondsAt(0.375) * 1000;
        for (int beat = firstBeat; beat < endBeat; ++beat) {
            const double moment = score.secondsAt(beat) * 1000;
            onBeats += signal.riseAt(moment);
            between += signal.riseAt(moment + offset);
        }
        const double beats = endBeat - firstBeat;
        std::printf("%s: rise on the beats %.1f dB, between %.1f dB\n", design.name.c_str(), onBeats / beats,
                    between / beats);
        // These are averages, so one soft beat does not fail a piece. The rise must exceed 3 dB,
        // about twice the energy, and also beat the rise between beats by 3 dB.
        EXPECT_GT(onBeats / beats, 3.0);
        EXPECT_GT(onBeats / beats, between / beats + 3.0);
    }
}

TEST_F(MenuMusicContent, IntrosEndOnTheirTonicAndDifferFromOneAnother) {
    std::map<std::string, std::array<double, 12>> colours;
    for (const PieceDesign& design : MenuIntros::all()) {
        SCOPED_TRACE(design.name);
        const Score score = Arranger::arrange(design);
        const SignalProbe signal(clip(design.name).samples(), 44100);
        const double lastBar = score.secondsAt(score.lengthBeats - design.beatsPerBar) * 1000;
        // Listens from 100 to 700 ms into the last bar, past the strike itself, while the chord
        // sounds.
        const auto ending = signal.chroma(lastBar + 100, lastBar + 700);
        // The index of the strongest bin is itself the pitch class, 0 for C.
        const auto loudest = std::max_element(ending.begin(), ending.end()) - ending.begin();
        EXPECT_EQ(loudest, MusicalScale(design.tonicKey, design.mode).pitchClassOf(0)) << "the final chord's root";

        // The key colour of the theme: pitch-class loudness over eight stretches of it.
        std::array<double, 12> colour{};
        const auto theme = Arranger::formOf(design)[1];
        const double from = score.secondsAt(theme.firstBar * design.beatsPerBar) * 1000;
        const double to = score.secondsAt((theme.firstBar + theme.bars) * design.beatsPerBar) * 1000;
        for (int i = 0; i < 8; ++i) {
            // The starts lie an eighth of the theme apart: in a 16 s theme, 250 ms are heard at 0,
            // 2, 4 and so on up to 14 s.
            const double at = from + (to - from) * i / 8;
            const auto part = signal.chroma(at, at + 250);
            for (std::size_t c = 0; c < 12; ++c) colour[c] += part[c];
        }
        colours[design.name] = colour;
    }
    // Cosine of the angle between two colours: the balance of pitch classes counts, not the
    // overall loudness. No entry is negative, so the result runs from 0 to 1, and 1 means the same
    // balance. An all-zero colour gives NaN, which fails the comparison below.
    const auto similarity = [](const std::array<double, 12>& a, const std::array<double, 12>& b) {
        const double dot = std::inner_product(a.begin(), a.end(), b.begin(), 0.0);
        return dot / std::sqrt(std::inner_product(a.begin(), a.end(), a.begin(), 0.0) *
                               std::inner_product(b.begin(), b.end(), b.begin(), 0.0));
    };
    for (auto a = colours.begin(); a != colours.end(); ++a) {
        // Starting just after a compares each pair once and no piece with itself.
        for (auto b = std::next(a); b != colours.end(); ++b) {
            EXPECT_LT(similarity(a->second, b->second), 0.97) << a->first << " and " << b->first << " sound alike";
        }
    }
}

}  // namespace
}  // namespace beatfall
