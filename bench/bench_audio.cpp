// The audio engine's hot paths: one device callback with several sources, and decoding a song.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

// The MP3 fixture is made with the authoring tools' encoder when this program links them.
#if __has_include("common/Mp3Encoder.h")
#include "common/Mp3Encoder.h"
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
    for (auto _ : state) {
        mixer.render(out.data(), 480, 48000);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 480);
}
BENCHMARK(BM_MixerCallback4SourcesPitch19)->Unit(benchmark::kMicrosecond);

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
