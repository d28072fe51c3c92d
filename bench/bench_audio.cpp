// The audio engine's hot paths (one device callback with several sources, decoding a song) and how clean the
// mixer's resampling sounds at the pitches of the steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/Spectrum.h"

// The MP3 fixture is made with the authoring tools' encoder when this program links them.
#if __has_include("engine/audio/Mp3Encoder.h")
#include "engine/audio/Mp3Encoder.h"
#define BEATFALL_BENCH_HAS_ENCODER 1
#endif

namespace beatfall {
namespace {

std::vector<float> stereoTone(double seconds, int rate) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[2 * i] = 0.4f * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * t));
        samples[2 * i + 1] = 0.4f * static_cast<float>(std::sin(2 * std::numbers::pi * 554 * t));
    }
    return samples;
}

// One 10 ms callback (480 frames at 48 kHz) mixing four looping 44.1 kHz stereo songs at pitch 1.9.
void BM_MixerCallback4SourcesPitch19(benchmark::State& state) {
    auto clip = std::make_shared<const AudioClip>("song", 2, 44100, stereoTone(30, 44100));
    Mixer mixer;
    std::vector<std::unique_ptr<AudioSource>> sources;
    for (int i = 0; i < 4; ++i) {
        sources.push_back(mixer.createSource());
        sources.back()->setClip(clip);
        sources.back()->setLoop(true);
        sources.back()->setPitch(1.9);
        sources.back()->setTime(i * 3.0);
        sources.back()->play();
    }
    std::vector<float> out(2 * 480);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) {
        mixer.render(out.data(), 480, 48000);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    state.SetItemsProcessed(state.iterations() * 480);
    // The share of the buffer's 10 ms that mixing it takes, in percent.
    state.counters["bufferPercent"] = 100 * spent.count() / static_cast<double>(state.iterations()) / 0.010;
}
BENCHMARK(BM_MixerCallback4SourcesPitch19)->Unit(benchmark::kMicrosecond);

constexpr int kOutputRate = 48000;
constexpr int kSongRate = 44100;
constexpr float kToneAmplitude = 0.5f;  // −6 dBFS
constexpr std::size_t kAnalysedFrames = 65536;
constexpr std::size_t kSettleFrames = 4800;  // the first 0.1 s, where the tone starts, is not analysed

// The left channel of what the mixer plays of a 44.1 kHz sine at `hz` played at `pitch`, after it has settled.
std::vector<float> renderedTone(double hz, double pitch) {
    const double clipSeconds = static_cast<double>(kSettleFrames + kAnalysedFrames) / kOutputRate * pitch + 0.2;
    const auto clipFrames = static_cast<std::size_t>(clipSeconds * kSongRate);
    std::vector<float> samples(clipFrames);
    for (std::size_t i = 0; i < clipFrames; ++i) {
        samples[i] = kToneAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / kSongRate));
    }
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(std::make_shared<const AudioClip>("tone", 1, kSongRate, std::move(samples)));
    source->setPitch(pitch);
    source->play();
    constexpr int kBuffer = 480;
    std::vector<float> out(2 * kBuffer);
    std::vector<float> left;
    while (left.size() < kSettleFrames + kAnalysedFrames) {
        mixer.render(out.data(), kBuffer, kOutputRate);
        for (int i = 0; i < kBuffer; ++i) left.push_back(out[2 * i]);
    }
    return {left.begin() + kSettleFrames, left.begin() + kSettleFrames + kAnalysedFrames};
}

double decibels(double amplitude) { return 20 * std::log10(amplitude); }

// A stepped sweep, three tones an octave from 20 Hz to 20 kHz, at each step's pitch: the loudest tone that is not the
// wanted one (aliases, images, anything folded back from above the output's Nyquist frequency), relative to the
// tone played. Then the level of a 15 kHz tone at pitch 1, where interpolation loses treble.
void BM_ResamplingQuality(benchmark::State& state) {
    double worstSpur = -400;
    double droop15k = 0;
    for (auto _ : state) {
        for (const double pitch : {1.0, 1.3, 1.6, 1.9, 2.2}) {
            for (double hz = 20; hz <= 20000; hz *= std::cbrt(2.0)) {
                const testing::Spectrum spectrum(renderedTone(hz, pitch), kOutputRate, kAnalysedFrames);
                const std::array wanted{hz * pitch};
                worstSpur = std::max(worstSpur, spectrum.loudestOutsideDb(wanted) - decibels(kToneAmplitude));
            }
        }
        const testing::Spectrum treble(renderedTone(15000, 1.0), kOutputRate, kAnalysedFrames);
        droop15k = treble.toneDb(15000) - decibels(kToneAmplitude);
    }
    state.counters["worstSpurDb"] = worstSpur;
    state.counters["droop15kDb"] = droop15k;
}
BENCHMARK(BM_ResamplingQuality)->Iterations(1)->Unit(benchmark::kMillisecond);

// Decoding a 10 s stereo 128 kbit/s MP3 from memory, as a downloaded song is decoded.
void BM_DecodeMp3TenSeconds(benchmark::State& state) {
#ifdef BEATFALL_BENCH_HAS_ENCODER
    const auto bytes = Mp3Encoder::encode(stereoTone(10, 44100), {2, 44100, 128});
    for (auto _ : state) {
        auto result = AudioClip::decodeMp3(bytes, "song");
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.clip->samples().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
#else
    state.SkipWithError("this program does not link tool_common, which makes the MP3 fixture");
    for (auto _ : state) {
    }
#endif
}
BENCHMARK(BM_DecodeMp3TenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
