// A playing song's audio, held whole (how songs played before they were streamed) and streamed from its file, in
// one run: the bytes it holds and the process's peak RSS for a 4- and a 21-minute song, the callback's share of its
// buffer and the decoder thread's CPU while it plays in real time, the song clock's error against the output
// frames at the steps' pitches, and how long a seek takes to sound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Mp3Encoder.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

constexpr int kSongRate = 44100;
constexpr int kOutputRate = 48000;
constexpr int kBuffer = 480;  // 10 ms
constexpr double kBufferSeconds = static_cast<double>(kBuffer) / kOutputRate;

// A chord that moves every second, made in pieces so that a 21-minute song never sits in memory as PCM.
std::vector<float> songPiece(std::size_t firstFrame, std::size_t frames) {
    std::vector<float> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(firstFrame + i) / kSongRate;
        const double root = 220 * std::pow(2.0, static_cast<double>(static_cast<int>(t) % 12) / 12);
        samples[2 * i] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * root * t));
        samples[2 * i + 1] = 0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * root * 1.5 * t));
    }
    return samples;
}

// The songs, encoded with LAME once per run: 128 kbit/s stereo at 44.1 kHz, as the catalogue's songs are.
std::filesystem::path songOf(int minutes) {
    static testing::TempDir dir;
    static std::map<int, std::filesystem::path> made;
    if (auto found = made.find(minutes); found != made.end()) return found->second;
    const auto file = dir / ("song_" + std::to_string(minutes) + "min.mp3");
    // Encoded in one-minute pieces appended as MP3 frames would not be gapless; one encode of the whole is needed,
    // and PCM of 21 minutes is 444 MB: it is made, encoded and let go before any measurement.
    const auto frames = static_cast<std::size_t>(minutes) * 60 * kSongRate;
    Mp3Encoder::encodeToFile(songPiece(0, frames), {2, kSongRate, 128}, file);
    made[minutes] = file;
    return file;
}

double kibibytesOf(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size()));
    }
    return 0;
}

// Starts the peak (VmHWM) again from the current RSS.
void resetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

std::shared_ptr<const AudioClip> open(benchmark::State& state, const std::filesystem::path& file, bool streamed) {
    auto result = streamed ? AudioClip::streamMp3File(file) : AudioClip::decodeMp3File(file);
    if (!result.ok()) state.SkipWithError(result.error.c_str());
    return result.clip;
}

std::size_t bytesHeldBy(const AudioClip& clip) {
    return clip.stream() ? clip.stream()->bytesHeld() : clip.samples().size() * sizeof(float);
}

// Waits until the decoder is well ahead, as it is when buffers come in real time; the measurements that render
// faster than that wait for it between buffers.
void letDecoderCatchUp(const AudioClip& clip) {
    if (!clip.stream()) return;
    while (clip.stream()->blocksReady() < AudioStream::kBlocks / 2 && clip.stream()->error().empty()) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Opening a song and playing its first second: the bytes the clip holds, and the process's peak RSS over it.
void BM_SongHeld(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    const auto file = songOf(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const double before = kibibytesOf("VmRSS");
        resetPeakRss();
        const auto clip = open(state, file, streamed);
        if (!clip) break;
        Mixer mixer;
        auto source = mixer.createSource();
        source->setClip(clip);
        source->play();
        std::vector<float> out(2 * kBuffer);
        for (int buffer = 0; buffer < 100; ++buffer) {
            letDecoderCatchUp(*clip);
            mixer.render(out.data(), kBuffer, kOutputRate);
        }
        state.counters["bytesHeld"] = static_cast<double>(bytesHeldBy(*clip));
        state.counters["peakRssMiB"] = kibibytesOf("VmHWM") / 1024;
        state.counters["peakRssGrowthMiB"] = (kibibytesOf("VmHWM") - before) / 1024;
        state.counters["lengthSeconds"] = clip->lengthSeconds();
    }
}
BENCHMARK(BM_SongHeld)
    ->ArgNames({"streamed", "minutes"})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Args({0, 21})
    ->Args({1, 21})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Five seconds of a 4-minute song played in real time, resampled to the device: each callback's share of its 10 ms
// (mean and worst) and the decoder thread's CPU over the same time.
void BM_PlayingInRealTime(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    const auto clip = open(state, songOf(4), streamed);
    if (!clip) return;
    for (auto _ : state) {
        Mixer mixer;
        auto source = mixer.createSource();
        source->setClip(clip);
        source->setPitch(1.25);
        source->play();
        std::vector<float> out(2 * kBuffer);
        const double cpuBefore = clip->stream() ? clip->stream()->decoderCpuSeconds() : 0;
        const auto started = std::chrono::steady_clock::now();
        double worst = 0;
        double total = 0;
        constexpr int kBuffers = 500;
        for (int buffer = 0; buffer < kBuffers; ++buffer) {
            std::this_thread::sleep_until(started + std::chrono::duration<double>(buffer * kBufferSeconds));
            const auto begin = std::chrono::steady_clock::now();
            mixer.render(out.data(), kBuffer, kOutputRate);
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            worst = std::max(worst, spent);
            total += spent;
            benchmark::DoNotOptimize(out.data());
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.counters["callbackPercent"] = 100 * total / kBuffers / kBufferSeconds;
        state.counters["worstCallbackPercent"] = 100 * worst / kBufferSeconds;
        state.counters["decoderCpuPercent"] =
            clip->stream() ? 100 * (clip->stream()->decoderCpuSeconds() - cpuBefore) / elapsed : 0;
    }
}
BENCHMARK(BM_PlayingInRealTime)->ArgName("streamed")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The song clock against the output frames on a device with 20 ms of latency, read three times a buffer over the
// first thirty seconds of a 4-minute song (well past what the stream decodes before it plays): the worst error
// after the first 0.1 s, in milliseconds, and how often it went backwards.
void BM_ClockError(benchmark::State& state) {
    const bool streamed = state.range(0) != 0;
    const double pitch = static_cast<double>(state.range(1)) / 100;
    const auto clip = open(state, songOf(4), streamed);
    if (!clip) return;
    constexpr double kLatency = 0.02;
    for (auto _ : state) {
        double now = 0;
        Mixer mixer{[&now] { return now; }};
        mixer.setOutputLatency(kLatency);
        auto source = mixer.createSource();
        source->setClip(clip);
        source->setPitch(pitch);
        source->play();
        std::vector<float> out(2 * kBuffer);
        double worst = 0;
        double previous = 0;
        int backwards = 0;
        const int buffers = static_cast<int>(30 / kBufferSeconds);
        for (int buffer = 0; buffer < buffers; ++buffer) {
            now = buffer * kBufferSeconds;
            letDecoderCatchUp(*clip);
            mixer.render(out.data(), kBuffer, kOutputRate);
            for (const double into : {0.0, 0.3, 0.7}) {
                now = (buffer + into) * kBufferSeconds;
                const double heard = std::max(0.0, now - kLatency) * pitch;
                const double time = source->time();
                if (time < previous - 1e-9) ++backwards;
                previous = time;
                if (now > 0.1) worst = std::max(worst, std::abs(time - heard));
            }
        }
        state.counters["worstErrorMs"] = 1000 * worst;
        state.counters["backwards"] = backwards;
    }
}
BENCHMARK(BM_ClockError)
    ->ArgNames({"streamed", "pitchPercent"})
    ->ArgsProduct({{0, 1}, {50, 100, 130, 190}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// From a seek in a 21-minute song to the first buffer that plays from there, buffers asked for back to back.
void BM_SeekToSound(benchmark::State& state) {
    const auto clip = open(state, songOf(21), true);
    if (!clip) return;
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(clip);
    source->play();
    std::vector<float> out(2 * kBuffer);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> anywhere(0, clip->lengthSeconds() - 5);
    double worst = 0;
    for (auto _ : state) {
        const double target = anywhere(random);
        const auto begin = std::chrono::steady_clock::now();
        source->setTime(target);
        while (true) {
            mixer.render(out.data(), kBuffer, kOutputRate);
            if (source->time() > target || !source->isPlaying()) break;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        worst = std::max(worst, spent);
    }
    state.counters["worstMs"] = 1000 * worst;
}
BENCHMARK(BM_SeekToSound)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
