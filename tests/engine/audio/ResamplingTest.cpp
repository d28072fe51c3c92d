#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <vector>

#include "AudioSignals.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "support/Spectrum.h"

// Counts the allocations made on a thread while it is marked, to show that rendering allocates nothing.
namespace {
thread_local bool countingAllocations = false;
std::atomic<int> allocations{0};
}  // namespace

// The replacement pairs malloc with free on purpose; GCC cannot see that every allocation comes through it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (countingAllocations) allocations.fetch_add(1);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace beatfall {
namespace {

constexpr int kOutputRate = 48000;
constexpr int kSongRate = 44100;
constexpr int kBuffer = 480;
constexpr std::size_t kAnalysed = 65536;
constexpr std::size_t kSettle = 4800;

std::shared_ptr<const AudioClip> tone(double hz, double seconds) {
    return std::make_shared<const AudioClip>("tone", 1, kSongRate, testing::sineWave({hz}, seconds, kSongRate));
}

std::vector<float> renderLeft(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(2 * kBuffer);
    std::vector<float> left;
    while (left.size() < frames) {
        mixer.render(out.data(), kBuffer, kOutputRate);
        for (int i = 0; i < kBuffer; ++i) left.push_back(out[2 * i]);
    }
    return left;
}

struct ToneCase {
    double hz;
    double levelToleranceDb;
};

class ToneAtPitch19 : public ::testing::TestWithParam<ToneCase> {};

// The third step plays the song at pitch 1.9: a tone comes out 1.9 times higher and alone, with no aliases or
// images of it (linear interpolation leaves them at −65 dBc for 1 kHz and −21 dBc for 10 kHz).
TEST_P(ToneAtPitch19, KeepsItsFrequencyWithNoSpuriousTones) {
    const double hz = GetParam().hz;
    Mixer mixer;
    auto source = mixer.createSource();
    source->setClip(tone(hz, 3.0));
    source->setPitch(1.9);
    source->play();
    const auto left = renderLeft(mixer, kSettle + kAnalysed);
    const std::span heard = std::span(left).subspan(kSettle, kAnalysed);

    const double wanted = hz * 1.9;
    EXPECT_NEAR(testing::measuredFrequency(heard, kOutputRate), wanted, 1.0);
    const testing::Spectrum spectrum(heard, kOutputRate, kAnalysed);
    const std::array tones{wanted};
    const double toneDb = spectrum.toneDb(wanted);
    EXPECT_NEAR(toneDb, 20 * std::log10(0.5), GetParam().levelToleranceDb) << "the tone keeps its level";
    EXPECT_LT(spectrum.loudestOutsideDb(tones) - toneDb, -80.0);
}

INSTANTIATE_TEST_SUITE_P(Tones, ToneAtPitch19,
                         ::testing::Values(ToneCase{1000, 0.1},
                                           // 19 kHz out lies in the converter's roll-off, which begins at 80 % of
                                           // the output's Nyquist frequency when it downsamples: about −2 dB.
                                           ToneCase{10000, 3.0}));

// The audio thread must not wait on the heap: every converter is made with its source. Rendering through starts,
// restarts, seeks, glides, a loop's wrap and a song's end allocates nothing.
TEST(ResamplingRender, AllocatesNothing) {
    Mixer mixer;
    auto song = mixer.createSource();
    auto loop = mixer.createSource();
    auto effect = mixer.createSource();
    song->setClip(tone(440, 5.0));
    loop->setClip(
        std::make_shared<const AudioClip>("bar", 2, kOutputRate, testing::sineWave({480, 960}, 0.1, kOutputRate)));
    loop->setLoop(true);
    effect->setClip(tone(2000, 0.05));
    song->setPitch(1.3);
    for (AudioSource* source : {song.get(), loop.get(), effect.get()}) source->play();
    std::vector<float> out(2 * kBuffer);

    const auto renders = [&](int count) {
        countingAllocations = true;
        for (int i = 0; i < count; ++i) mixer.render(out.data(), kBuffer, kOutputRate);
        countingAllocations = false;
    };
    renders(20);
    song->setTime(2.0);
    loop->setPitch(1.6);
    renders(20);
    song->setPitch(2.2);
    loop->setPitch(1.0);
    renders(20);
    EXPECT_FALSE(effect->isPlaying()) << "the effect played to its end";
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace beatfall
