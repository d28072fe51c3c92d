/*
 * Brings a mix to the target loudness and peak ceiling by correcting itself against the encoded
 * result. The mix is brightened first, because the shelf changes the loudness that the gain is
 * then computed from. Each round finds a gain on the samples, limits, encodes, decodes and
 * measures, then shifts the ceiling and the aim by what the MP3 missed. Every round starts again
 * from the brightened mix, so gain and limiting never pile up.
 */
#include "common/SongMaster.h"

#include <cmath>
#include <string>

#include "common/HighShelf.h"
#include "common/PeakLimiter.h"
#include "common/SpectralBalance.h"
#include "engine/audio/AudioClip.h"

namespace beatfall {
namespace {

// Seven halvings of the 9 dB range leave a step of 9 / 128, about 0.07 dB.
constexpr int shelfSearchSteps = 7;
constexpr int levelPasses = 6;
// The loop ends after this many encodes even when the tolerance is not met; the Result's reading
// shows what was reached.
constexpr int largestEncodes = 4;
// The first ceiling leaves room for the overshoot of inter-sample peaks and of the encoder.
constexpr double firstCeilingDbfs = -1.7;
constexpr double truePeakMarginDb = 0.1;

double amplitudeOf(double decibels) { return std::pow(10.0, decibels / 20); }

// Filters a copy, so each trial gain is applied to the original mix and not on top of the previous
// trial. At 0 dB the shelf does nothing and the mix is measured as it is.
double shareAbove6kWith(const std::vector<float>& samples, int channels, int sampleRate, double shelfDb) {
    std::vector<float> copy = samples;
    HighShelf::apply(copy, channels, sampleRate, SongMaster::shelfCornerHz, shelfDb);
    return SpectralBalance::shareAbove(copy, channels, sampleRate, 6000);
}

// The mix at `gain`, its peaks limited to `ceiling`.
std::vector<float> levelled(const std::vector<float>& mix, int channels, int sampleRate, double gain, double ceiling) {
    std::vector<float> out = mix;
    for (float& sample : out) sample = static_cast<float>(sample * gain);
    PeakLimiter::limit(out, channels, sampleRate, ceiling);
    return out;
}

// The gain that brings the limited mix to `target` LUFS, found on the samples before encoding.
double gainFor(const std::vector<float>& mix, int channels, int sampleRate, double gain, double ceiling, double target) {
    // The limiter takes back part of any gain, so one correction may not be enough. A reading 2 LU
    // too quiet multiplies the gain by about 1.26, and the search stops within 0.05 LU.
    for (int pass = 0; pass < levelPasses; ++pass) {
        const auto reading =
            LoudnessMeter::measure(levelled(mix, channels, sampleRate, gain, ceiling), channels, sampleRate);
        const double error = target - reading.integratedLufs;
        if (std::abs(error) < 0.05) break;
        gain *= amplitudeOf(error);
    }
    return gain;
}

LoudnessMeter::Reading measureMp3(const std::vector<unsigned char>& mp3) {
    const AudioDecodeResult decoded = AudioClip::decodeMp3(mp3, "mastered song");
    if (!decoded.ok()) throw Mp3EncodeError("the mastered MP3 does not decode: " + decoded.error);
    return LoudnessMeter::measure(decoded.clip->samples(), decoded.clip->channels(), decoded.clip->sampleRate());
}

}  // namespace

double SongMaster::shelfFor(const std::vector<float>& samples, int channels, int sampleRate) {
    // Both ends are tried first, so the search below starts with the answer between them: `low`
    // stays under the reference and `high` at or above it. Returning `high` therefore reaches the
    // reference instead of stopping just short.
    if (shareAbove6kWith(samples, channels, sampleRate, 0) >= referenceShareAbove6k) return 0;
    if (shareAbove6kWith(samples, channels, sampleRate, largestShelfDb) <= referenceShareAbove6k) return largestShelfDb;
    double low = 0;
    double high = largestShelfDb;
    for (int step = 0; step < shelfSearchSteps; ++step) {
        const double middle = (low + high) / 2;
        (shareAbove6kWith(samples, channels, sampleRate, middle) < referenceShareAbove6k ? low : high) = middle;
    }
    return high;
}

SongMaster::Result SongMaster::master(std::vector<float> samples, const Mp3Encoder::Format& format) {
    Result result;
    const int channels = format.channels;
    const int rate = format.sampleRate;
    const auto before = LoudnessMeter::measure(samples, channels, rate);
    // Silence measures -inf, which would make the gain infinite, so it skips the shelf and the
    // levelling.
    if (!std::isfinite(before.integratedLufs)) {
        result.mp3 = Mp3Encoder::encode(samples, format);
        result.reading = measureMp3(result.mp3);
        result.encodes = 1;
        return result;
    }
    result.shelfDb = shelfFor(samples, channels, rate);
    HighShelf::apply(samples, channels, rate, shelfCornerHz, result.shelfDb);

    double ceilingDb = firstCeilingDbfs;
    // A starting point only: a mix at -20 LUFS gets 6 dB, about twice the amplitude. Later rounds
    // start from the gain the last one found.
    double gain = amplitudeOf(targetLufs - LoudnessMeter::measure(samples, channels, rate).integratedLufs);
    // The samples are aimed this far from the target, so that the decoded MP3 lands on it.
    double encoderShift = 0;
    while (true) {
        gain = gainFor(samples, channels, rate, gain, amplitudeOf(ceilingDb), targetLufs + encoderShift);
        result.mp3 = Mp3Encoder::encode(levelled(samples, channels, rate, gain, amplitudeOf(ceilingDb)), format);
        result.reading = measureMp3(result.mp3);
        ++result.encodes;
        const double overshoot = result.reading.truePeakDbtp - truePeakCeilingDbtp;
        const double error = targetLufs - result.reading.integratedLufs;
        if ((overshoot <= 0 && std::abs(error) <= loudnessToleranceLu) || result.encodes >= largestEncodes) break;
        // An overshoot of 0.3 dB lowers a ceiling of -1.7 to -2.1; the ceiling is never raised
        // again.
        if (overshoot > 0) ceilingDb -= overshoot + truePeakMarginDb;
        // Added up, not replaced, because the measured MP3 already includes the earlier shift: a
        // result of -14.3 moves the next aim up by 0.3.
        encoderShift += error;
    }
    return result;
}

SongMaster::Result SongMaster::masterToFile(std::vector<float> samples, const Mp3Encoder::Format& format,
                                            const std::filesystem::path& file) {
    // Mastering completes before the file is touched, so an error thrown there leaves an existing
    // file as it was.
    Result result = master(std::move(samples), format);
    Mp3Encoder::writeFile(result.mp3, file);
    return result;
}

}  // namespace beatfall
