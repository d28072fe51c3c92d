#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace beatfall {
namespace {

constexpr int kRate = 48000;
constexpr int kClipRate = 24000;
constexpr int kBuffer = 256;

std::shared_ptr<const AudioClip> constantClip(float level, double seconds) {
    return std::make_shared<const AudioClip>("level", 1, kClipRate,
                                             std::vector<float>(static_cast<std::size_t>(seconds * kClipRate), level));
}

// The sound device's thread renders without pause while the game's thread does everything a screen does to its
// sources: makes and drops them, swaps clips, seeks, pauses, changes pitch and reads the song clock. Run under the
// address and thread sanitizers, this is where a source freed under a buffer in flight or an unguarded field shows.
TEST(MixerThreads, TheGameThreadWorksItsSourcesWhileTheDeviceRenders) {
    Mixer mixer;
    auto song = mixer.createSource();
    // Long and not looped, so that its clock only ever goes forward while the test runs.
    song->setClip(constantClip(0.25F, 60));
    song->play();

    std::atomic<bool> stop{false};
    std::atomic<int> soundingBuffers{0};
    std::thread device([&] {
        std::vector<float> out(2 * kBuffer);
        while (!stop.load()) {
            mixer.render(out.data(), kBuffer, kRate);
            if (out[0] > 0.2F) soundingBuffers.fetch_add(1);
            // Paced roughly like a device (a little faster), so that the song does not run out under the test.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });

    double lastSongTime = 0;
    int backwards = 0;
    for (int round = 0; round < 2000; ++round) {
        auto effect = mixer.createSource();
        effect->setClip(constantClip(0.5F, 0.01));
        effect->play();
        effect->setPitch(1 + round % 3);
        effect->setTime(0.001 * (round % 7));
        if (round % 2 == 0) effect->pause();
        effect->setClip(constantClip(0.1F, 0.02));
        effect->play();
        (void)effect->time();
        // Dropped at once or kept into the next round's renders.
        if (round % 5 == 0) std::this_thread::yield();
        effect.reset();

        const double songTime = song->time();
        if (songTime < lastSongTime) ++backwards;
        lastSongTime = songTime;
        song->setVolume(round % 2 == 0 ? 1.0 : 0.9);
    }
    // Make sure the device got to play the song at least once before stopping, however the threads were scheduled.
    while (soundingBuffers.load() == 0) std::this_thread::yield();
    stop = true;
    device.join();

    EXPECT_EQ(backwards, 0) << "the song clock never runs backwards";
    EXPECT_EQ(mixer.sourceCount(), 1U) << "every dropped source left the mixer";
    EXPECT_TRUE(song->isPlaying());
}

}  // namespace
}  // namespace beatfall
