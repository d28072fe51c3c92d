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

// Counts where each clip's last reference went: freeing megabytes of PCM inside the device callback stalls it.
struct ClipReleases {
    std::thread::id gameThread = std::this_thread::get_id();
    std::atomic<int> onGameThread{0};
    std::atomic<int> elsewhere{0};

    std::shared_ptr<const AudioClip> watchedClip(double seconds) {
        auto* clip =
            new AudioClip("watched", 1, kRate, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.5F));
        return {clip, [this](const AudioClip* released) {
                    (std::this_thread::get_id() == gameThread ? onGameThread : elsewhere).fetch_add(1);
                    delete released;
                }};
    }
    int total() const { return onGameThread.load() + elsewhere.load(); }
};

// Each clip is let go of while the device is mixing it, in each of the ways a screen lets go of a clip.
TEST(MixerThreads, AClipsLastReferenceIsReleasedOnTheGameThreadNotInTheDeviceCallback) {
    Mixer mixer;
    ClipReleases releases;
    std::atomic<bool> stop{false};
    std::thread device([&] {
        // Long buffers back to back, so that the device is mixing nearly all the time.
        std::vector<float> out(2 * 4096);
        while (!stop.load()) mixer.render(out.data(), 4096, kRate);
    });

    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        auto source = mixer.createSource();
        source->setClip(releases.watchedClip(1));
        source->setLoop(true);  // still playing whenever it is let go of
        source->play();
        // Once the device has played some of it, the next buffer is already being mixed from it.
        while (source->time() <= 0) std::this_thread::yield();
        switch (round % 3) {
            case 0: source->setClip(nullptr); break;
            case 1: source->setClip(constantClip(0.1F, 0.01)); break;
            case 2: source.reset(); break;
        }
        mixer.collectRetired();
    }
    // What a render still held is collected on a later frame, while the device goes on.
    while (releases.total() < kRounds) {
        mixer.collectRetired();
        std::this_thread::yield();
    }
    stop = true;
    device.join();

    EXPECT_EQ(releases.elsewhere.load(), 0) << "no clip was freed on the device's thread";
    EXPECT_EQ(releases.onGameThread.load(), kRounds);
}

}  // namespace
}  // namespace beatfall
