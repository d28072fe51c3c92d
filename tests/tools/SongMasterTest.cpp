#include "common/SongMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/LoudnessMeter.h"
#include "common/PeakLimiter.h"
#include "common/SpectralBalance.h"
#include "engine/audio/AudioClip.h"

namespace beatfall {
namespace {

constexpr int rate = 44100;

// A stereo tone of `seconds`, struck every half second (a sharp rise and a decay): 300 Hz at `level` (linear) and
// 8 kHz `brightness` times as loud, which sets its share of energy above 6 kHz (about brightness²).
std::vector<float> strikes(double seconds, double level, double brightness) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * 2);
    for (std::size_t n = 0; n < frames; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double value = std::sin(2 * std::numbers::pi * 300 * t) + brightness * std::sin(2 * std::numbers::pi * 8000 * t);
        const auto sample = static_cast<float>(level * value * std::exp(-std::fmod(t, 0.5) * 6));
        samples[2 * n] = sample;
        samples[2 * n + 1] = sample;
    }
    return samples;
}

LoudnessMeter::Reading readingOfMp3(const std::vector<unsigned char>& mp3) {
    const auto decoded = AudioClip::decodeMp3(mp3, "test");
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    return LoudnessMeter::measure(decoded.clip->samples(), 2, rate);
}

TEST(LoudnessMeter, ReadsASineAsEbuR128Does) {
    struct Case {
        double amplitude;
        double lufs;
    };
    // A 1 kHz sine in both channels reads its level in dBFS (K-weighting adds under 0.1 dB there); its true peak is
    // its amplitude.
    for (const Case c : {Case{1.0, 0.0}, {0.1, -20.0}, {0.01, -40.0}}) {
        std::vector<float> samples(static_cast<std::size_t>(rate) * 2 * 5);
        for (std::size_t n = 0; n < samples.size() / 2; ++n) {
            const auto value = static_cast<float>(c.amplitude * std::sin(2 * std::numbers::pi * 1000.0 * n / rate));
            samples[2 * n] = samples[2 * n + 1] = value;
        }
        const auto reading = LoudnessMeter::measure(samples, 2, rate);
        EXPECT_NEAR(reading.integratedLufs, c.lufs, 0.2) << c.amplitude;
        EXPECT_NEAR(reading.truePeakDbtp, 20 * std::log10(c.amplitude), 0.1) << c.amplitude;
    }
    EXPECT_TRUE(std::isinf(LoudnessMeter::measure(std::vector<float>(2000), 2, rate).integratedLufs));
    EXPECT_THROW(LoudnessMeter::measure({}, 6, rate), LoudnessError);
}

TEST(PeakLimiter, HoldsPeaksUnderTheCeilingWithoutMovingOrTouchingWhatIsBelow) {
    std::vector<float> samples(static_cast<std::size_t>(rate) * 2, 0.0f);
    // A quiet hum, and one loud strike at frame 20000.
    for (std::size_t n = 0; n < samples.size() / 2; ++n) {
        samples[2 * n] = samples[2 * n + 1] = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 200.0 * n / rate));
    }
    for (std::size_t n = 20000; n < 20400; ++n) samples[2 * n] += 1.5f;
    PeakLimiter::limit(samples, 2, rate, 0.8);
    float loudest = 0;
    for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
    EXPECT_LE(loudest, 0.8f + 1e-6f);
    // The strike still starts on its frame: the frame before it is the hum, the frame itself jumps.
    EXPECT_LT(std::abs(samples[2 * 19999]), 0.11f);
    EXPECT_GT(samples[2 * 20000], 0.5f);
    // Far from the strike nothing changes.
    EXPECT_FLOAT_EQ(samples[2 * 5000], static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * 200.0 * 5000 / rate)));
}

// Quiet or loud, dull or bright, a mix comes out of the MP3 at −14 LUFS with its true peaks under −1 dBTP; a dull
// one is brightened up to the reference's share above 6 kHz, a bright one is left as it is.
TEST(SongMaster, BringsEveryMixToTheTargetLoudnessAndADullOneUpToTheReferencesBrightness) {
    struct Case {
        const char* name;
        double level;
        double brightness;
        bool dull;
    };
    for (const Case c : {Case{"quiet and dull", 0.02, 0.08, true}, Case{"loud and bright", 0.9, 0.4, false}}) {
        SCOPED_TRACE(c.name);
        const std::vector<float> mix = strikes(12, c.level, c.brightness);
        const auto result = SongMaster::master(mix, {2, rate, 160});
        EXPECT_NEAR(result.reading.integratedLufs, SongMaster::targetLufs, SongMaster::loudnessToleranceLu);
        EXPECT_LE(result.reading.truePeakDbtp, SongMaster::truePeakCeilingDbtp);
        EXPECT_EQ(readingOfMp3(result.mp3).integratedLufs, result.reading.integratedLufs) << "the reading is the MP3's";
        if (c.dull) {
            EXPECT_GT(result.shelfDb, 0);
            const auto decoded = AudioClip::decodeMp3(result.mp3, "test");
            EXPECT_GE(SpectralBalance::shareAbove(decoded.clip->samples(), 2, rate, 6000),
                      0.9 * SongMaster::referenceShareAbove6k);
        } else {
            EXPECT_EQ(result.shelfDb, 0);
        }
    }
}

TEST(SongMaster, EncodesSilenceAsSilence) {
    const auto result = SongMaster::master(std::vector<float>(static_cast<std::size_t>(rate) * 2), {2, rate, 128});
    EXPECT_TRUE(std::isinf(result.reading.integratedLufs));
    EXPECT_EQ(result.shelfDb, 0);
}

TEST(SpectralBalance, SplitsEnergyAtTheGivenFrequency) {
    std::vector<float> low(static_cast<std::size_t>(rate));
    std::vector<float> mixed(low.size());
    for (std::size_t n = 0; n < low.size(); ++n) {
        low[n] = static_cast<float>(std::sin(2 * std::numbers::pi * 500.0 * n / rate));
        mixed[n] = low[n] + static_cast<float>(std::sin(2 * std::numbers::pi * 10000.0 * n / rate));
    }
    EXPECT_LT(SpectralBalance::shareAbove(low, 1, rate, 6000), 0.001);
    EXPECT_NEAR(SpectralBalance::shareAbove(mixed, 1, rate, 6000), 0.5, 0.02);
    EXPECT_EQ(SpectralBalance::shareAbove(std::vector<float>(100), 1, rate, 6000), 0);
}

}  // namespace
}  // namespace beatfall
