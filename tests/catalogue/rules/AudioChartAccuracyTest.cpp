/*
 * Measures how well a chart made from plain sound follows that sound. ClickTrack synthesises audio
 * and notes the moment of each sound as it writes it, so the expected note times are known
 * exactly. The fixture writes the samples to a WAV or MP3 file, imports it through ImportSource
 * and returns the chart it made. The chart is then compared with the known moments in both
 * directions, within tolerances. Files without usable sound must be refused with a reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue/rules/ImportSource.h"
#include "engine/audio/Mp3Encoder.h"
#include "level/rules/ChartImportError.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

constexpr int kRate = 44100;

// A click track whose onsets are known to the sample: 120 beats a minute from 1 s, every fourth click an accent
// (three times as loud), eighth notes between 4 s and 8 s, silence from 12 s to 16 s, and a tone held from 20 s to
// 22 s.
struct ClickTrack {
    std::vector<float> samples;  // mono
    std::vector<double> onsetsMs;
    std::vector<double> accentsMs;
    static constexpr double kRestFromMs = 12000;
    static constexpr double kRestToMs = 16000;
    static constexpr double kToneFromMs = 20000;
    static constexpr double kToneToMs = 22000;

    // 26 seconds leave room after the last click, which starts at 24.5 s and lasts 0.1 s, so no
    // write goes past the end.
    ClickTrack() : samples(static_cast<std::size_t>(kRate) * 26, 0.0f) {
        int beat = 0;
        // The beat number also advances over the skipped beats, so the accents keep their place in
        // the bar after a rest: they fall on 11 s and then on 17 s.
        for (double ms = 1000; ms < 25000; ms += 500, ++beat) {
            if (ms >= kRestFromMs && ms < kRestToMs) continue;
            if (ms >= kToneFromMs && ms < kToneToMs) continue;
            const bool accent = beat % 4 == 0;
            click(ms, accent ? 0.9f : 0.3f);
            if (accent) accentsMs.push_back(ms);
            if (ms >= 4000 && ms < 8000) click(ms + 250, 0.3f);
        }
        tone(kToneFromMs, kToneToMs);
        // The tone's onset at 20 s is added after the later clicks, so the list is out of order
        // until here.
        std::sort(onsetsMs.begin(), onsetsMs.end());
    }

    void click(double ms, float loudness) {
        onsetsMs.push_back(ms);
        const auto first = static_cast<std::size_t>(ms * kRate / 1000);
        // 4410 samples are 0.1 s, by which time the decay has brought the click to about 0.25% of
        // its loudness. Clicks 250 ms apart therefore do not overlap.
        for (std::size_t n = 0; n < 4410; ++n) {
            const double t = static_cast<double>(n) / kRate;
            samples[first + n] += static_cast<float>(loudness * std::sin(2 * std::numbers::pi * 1800 * t) * std::exp(-t * 60));
        }
    }

    void tone(double fromMs, double toMs) {
        onsetsMs.push_back(fromMs);
        const auto first = static_cast<std::size_t>(fromMs * kRate / 1000);
        const auto last = static_cast<std::size_t>(toMs * kRate / 1000);
        for (std::size_t n = first; n < last; ++n) {
            const double t = static_cast<double>(n - first) / kRate;
            // The tone rises to its full level within 5 ms, which keeps its onset well inside the
            // 20 ms tolerance.
            samples[n] += static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 660 * t) * std::min(1.0, t * 200));
        }
    }
};

double distanceToNearest(double ms, const std::vector<double>& moments) {
    // With no moments the distance stays huge, so an empty chart counts as far from everything.
    // The moments need not be sorted.
    double nearest = 1e9;
    for (const double moment : moments) nearest = std::min(nearest, std::abs(moment - ms));
    return nearest;
}

enum class Container { Wav, Mp3 };

class AudioChartAccuracy : public ::testing::TestWithParam<Container> {
protected:
    ImportedChart chartOf(const ClickTrack& track) {
        const std::filesystem::path file = dir_.path() / (GetParam() == Container::Wav ? "clicks.wav" : "clicks.mp3");
        if (GetParam() == Container::Wav) {
            testing::writeSoundFile(file, testing::SoundFormat::Wav, track.samples, 1, kRate);
        } else {
            Mp3Encoder::encodeToFile(track.samples, {1, kRate, 192}, file);
        }
        ImportSource source = ImportSource::open(file, dir_.path());
        EXPECT_EQ(source.charts.size(), 1u);
        // Shows that the notes were worked out from the sound and not read from a chart file.
        EXPECT_TRUE(source.charts.front().chartedFromAudio);
        EXPECT_EQ(source.charts.front().audio, file);
        return source.charts.front().chart;
    }

    testing::TempDir dir_;
};

// The figures a player feels: notes on the sounds (within 20 ms), most sounds charted, nothing in the silence,
// the accents doubled and the held tone held.
TEST_P(AudioChartAccuracy, NotesLandOnTheClicksAndFollowTheMusic) {
    const ClickTrack track;
    const ImportedChart chart = chartOf(track);

    std::vector<double> starts;
    for (const auto& note : chart.notes) {
        // Notes struck together share one start, and here they count once. This relies on equal
        // starts standing next to each other in the chart.
        if (starts.empty() || starts.back() != note.startMs) starts.push_back(note.startMs);
    }
    // The first count asks whether the notes lie on sounds, the second whether the sounds got
    // notes. One alone is not enough: a chart with a single good note would pass the first. With
    // 45 onsets, at least 36 must be charted.
    const auto onTime = std::count_if(starts.begin(), starts.end(),
                                      [&](double ms) { return distanceToNearest(ms, track.onsetsMs) <= 20; });
    const auto charted = std::count_if(track.onsetsMs.begin(), track.onsetsMs.end(),
                                       [&](double ms) { return distanceToNearest(ms, starts) <= 20; });
    EXPECT_GE(static_cast<double>(onTime), 0.95 * static_cast<double>(starts.size()));
    EXPECT_GE(static_cast<double>(charted), 0.8 * static_cast<double>(track.onsetsMs.size()));

    EXPECT_TRUE(std::none_of(starts.begin(), starts.end(), [](double ms) {
        // The 100 ms at either end allow for notes that belong to the sounds around the rest, so
        // the silence checked runs from 12.1 s to 15.9 s.
        return ms > ClickTrack::kRestFromMs + 100 && ms < ClickTrack::kRestToMs - 100;
    }));

    int doubledAccents = 0;
    for (std::size_t i = 1; i < chart.notes.size(); ++i) {
        // Two neighbouring notes with the same start are a double. Of the 9 accents at least 4
        // must have one, as the division rounds down.
        if (chart.notes[i].startMs == chart.notes[i - 1].startMs &&
            distanceToNearest(chart.notes[i].startMs, track.accentsMs) <= 20) {
            ++doubledAccents;
        }
    }
    EXPECT_GE(doubledAccents, static_cast<int>(track.accentsMs.size()) / 2);

    // Only a held note has an end, so this finds the first hold in the chart, which must be the
    // tone.
    const auto held = std::find_if(chart.notes.begin(), chart.notes.end(), [](const auto& note) { return note.endMs; });
    ASSERT_NE(held, chart.notes.end());
    EXPECT_NEAR(held->startMs, ClickTrack::kToneFromMs, 20);
    // The hold may end up to 600 ms early but hardly late: between 21.4 s and 22.05 s.
    EXPECT_GT(*held->endMs, ClickTrack::kToneToMs - 600);
    EXPECT_LE(*held->endMs, ClickTrack::kToneToMs + 50);
    EXPECT_NEAR(chart.beatMs, 500, 10);
}

// With MP3 the same limits also cover encoding and decoding; a shift in time added there would
// show as notes off the clicks.
INSTANTIATE_TEST_SUITE_P(Containers, AudioChartAccuracy, ::testing::Values(Container::Wav, Container::Mp3));

TEST(AudioChart, SilenceAndUnreadableSoundAreRefusedWithTheReason) {
    testing::TempDir dir;
    const std::vector<float> silence(static_cast<std::size_t>(kRate) * 5, 0.0f);
    testing::writeSoundFile(dir.path() / "quiet.wav", testing::SoundFormat::Wav, silence, 1, kRate);
    {
        // The name promises FLAC but the content is text, so the file gets as far as decoding and
        // fails there. Closing it writes out the buffered text before the import reads it.
        std::FILE* out = std::fopen((dir.path() / "noise.flac").c_str(), "wb");
        std::fputs("not a sound at all", out);
        std::fclose(out);
    }
    const auto reasonOf = [&](const char* name) {
        try {
            ImportSource::open(dir.path() / name, dir.path());
        } catch (const ChartImportError& error) {
            return std::string(error.what());
        }
        // Returned when nothing was thrown, so a file accepted by mistake shows up as a readable
        // mismatch. Exceptions of another type pass through and fail the test.
        return std::string("imported");
    };
    EXPECT_EQ(reasonOf("quiet.wav"), "no sound in it to chart (is it silent?)");
    EXPECT_NE(reasonOf("noise.flac").find("its audio cannot be played"), std::string::npos);
}

}  // namespace
}  // namespace beatfall
