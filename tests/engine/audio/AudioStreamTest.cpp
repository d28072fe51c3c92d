#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Mp3Encoder.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

constexpr int kBuffer = 480;

// A song-like signal that differs at every frame: a chord over a little seeded noise, the channels apart, so that
// a frame taken from the wrong place shows.
std::vector<float> songSignal(int channels, int rate, double seconds) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / rate;
        for (int channel = 0; channel < channels; ++channel) {
            const double tone = 0.2 * std::sin(2 * M_PI * (220 + 110 * channel) * t) + 0.1 * std::sin(2 * M_PI * 331 * t);
            samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] =
                static_cast<float>(tone) + noise(random);
        }
    }
    return samples;
}

struct SongFile {
    int channels;
    int rate;
    double seconds;
};

std::filesystem::path encodeSong(const std::filesystem::path& file, const SongFile& song) {
    Mp3Encoder::encodeToFile(songSignal(song.channels, song.rate, song.seconds), {song.channels, song.rate, 128},
                             file);
    return file;
}

// Waits until the stream's decoder is well ahead, as it is on a device whose buffers come in real time; tests
// render far faster than that.
void letDecoderCatchUp(const AudioClip& clip) {
    AudioStream& stream = *clip.stream();
    while (stream.blocksReady() < AudioStream::kBlocks / 2 && stream.error().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The same song twice: decoded whole (the reference) and streamed, each on a mixer of its own.
class StreamedAgainstDecoded : public ::testing::Test {
protected:
    void open(const SongFile& song) {
        const auto file = encodeSong(dir / "song.mp3", song);
        auto decoded = AudioClip::decodeMp3File(file);
        auto streamed = AudioClip::streamMp3File(file);
        ASSERT_TRUE(decoded.ok()) << decoded.error;
        ASSERT_TRUE(streamed.ok()) << streamed.error;
        reference = decoded.clip;
        clip = streamed.clip;
        referenceSource->setClip(reference);
        streamedSource->setClip(clip);
    }

    template <typename Step>
    void onBoth(Step step) {
        step(*referenceSource);
        step(*streamedSource);
    }

    // The first buffer after a seek is silent while the decoder goes there; the comparison starts once it has.
    // The reference renders that buffer too, so that both mixers have seen the same callbacks.
    void seekBoth(double seconds) {
        onBoth([&](AudioSource& source) { source.setTime(seconds); });
        std::vector<float> scratch(2 * kBuffer);
        referenceMixer.render(scratch.data(), kBuffer, outputRate);
        streamedMixer.render(scratch.data(), kBuffer, outputRate);
        letDecoderCatchUp(*clip);
        onBoth([&](AudioSource& source) { source.setTime(seconds); });
    }

    // Renders `buffers` buffers from both and expects them identical, frame for frame, with the same clock.
    void expectSameOutput(int buffers) {
        std::vector<float> expected(2 * kBuffer);
        std::vector<float> got(2 * kBuffer);
        for (int buffer = 0; buffer < buffers; ++buffer) {
            letDecoderCatchUp(*clip);
            referenceMixer.render(expected.data(), kBuffer, outputRate);
            streamedMixer.render(got.data(), kBuffer, outputRate);
            ASSERT_EQ(got, expected) << "buffer " << buffer << " at " << referenceSource->time() << " s";
            ASSERT_EQ(streamedSource->time(), referenceSource->time()) << "buffer " << buffer;
            ASSERT_EQ(streamedSource->isPlaying(), referenceSource->isPlaying()) << "buffer " << buffer;
        }
    }

    testing::TempDir dir;
    int outputRate = 48000;
    double now = 100;
    Mixer referenceMixer{[this] { return now; }};
    Mixer streamedMixer{[this] { return now; }};
    std::unique_ptr<AudioSource> referenceSource = referenceMixer.createSource();
    std::unique_ptr<AudioSource> streamedSource = streamedMixer.createSource();
    std::shared_ptr<const AudioClip> reference;
    std::shared_ptr<const AudioClip> clip;
};

TEST_F(StreamedAgainstDecoded, KnowsTheDecodedLengthAndFormatFromTheScanAndHoldsAFewSeconds) {
    for (const SongFile song : {SongFile{1, 22050, 2.5}, SongFile{2, 44100, 7.3}, SongFile{2, 48000, 1.0}}) {
        SCOPED_TRACE(std::to_string(song.channels) + " channels at " + std::to_string(song.rate));
        open(song);
        EXPECT_EQ(clip->frameCount(), reference->frameCount());
        EXPECT_EQ(clip->channels(), reference->channels());
        EXPECT_EQ(clip->sampleRate(), reference->sampleRate());
        EXPECT_TRUE(clip->samples().empty());
        EXPECT_LT(clip->stream()->bytesHeld(), 8u << 20);
    }
}

struct PlayCase {
    const char* name;
    int clipRate;
    int outputRate;
    double pitch;
    double seekSeconds;  // negative: play from the start
    bool loop;
    int buffers;
    double pitchAfter = 0;  // a pitch change half-way, when not 0
};

class StreamedPlay : public StreamedAgainstDecoded, public ::testing::WithParamInterface<PlayCase> {};

// Longer than the stream's ring, so that every case reads well past what was decoded when the song opened.
TEST_P(StreamedPlay, IsSampleExactAgainstTheDecodedSong) {
    const PlayCase& c = GetParam();
    outputRate = c.outputRate;
    open({2, c.clipRate, 9.0});
    onBoth([&](AudioSource& source) {
        source.setLoop(c.loop);
        source.setPitch(c.pitch);
        source.play();
    });
    if (c.seekSeconds >= 0) seekBoth(c.seekSeconds);
    if (c.pitchAfter == 0) return expectSameOutput(c.buffers);
    expectSameOutput(c.buffers / 2);
    onBoth([&](AudioSource& source) { source.setPitch(c.pitchAfter); });
    expectSameOutput(c.buffers - c.buffers / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamedPlay,
    ::testing::Values(PlayCase{"CopiedThroughAtTheDeviceRate", 48000, 48000, 1.0, -1, false, 1000},
                      PlayCase{"ResampledToTheDevice", 44100, 48000, 1.0, -1, false, 1000},
                      PlayCase{"AtHalfPitch", 44100, 48000, 0.5, -1, false, 600},
                      PlayCase{"AtOneAndAHalf", 48000, 48000, 1.5, -1, false, 650},
                      PlayCase{"SeekedIntoTheMiddle", 44100, 48000, 1.0, 5.25, false, 300},
                      PlayCase{"SeekedAtTheDeviceRate", 48000, 48000, 1.0, 6.5, false, 300},
                      PlayCase{"ToItsEnd", 44100, 48000, 1.2, 7.5, false, 200},
                      PlayCase{"LoopedOverItsEnd", 48000, 48000, 1.0, 8.0, true, 300},
                      PlayCase{"LoopedWhileResampled", 44100, 48000, 1.5, 8.0, true, 300},
                      PlayCase{"PitchChangedWhilePlaying", 48000, 48000, 1.0, -1, false, 800, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The device's clock moves exactly one buffer per callback; the clock is read at instants in between. With the
// song streamed it never goes back, across the loop's wrap too, and stays within a millisecond of the clip frame
// the listener hears.
class StreamedClock : public StreamedAgainstDecoded, public ::testing::WithParamInterface<double> {};

TEST_P(StreamedClock, IsMonotonicAndWithinAMillisecondOfTheOutput) {
    const double pitch = GetParam();
    constexpr double kLatency = 0.02;
    open({2, 48000, 6.0});
    streamedMixer.setOutputLatency(kLatency);
    streamedSource->setPitch(pitch);
    streamedSource->setLoop(true);
    streamedSource->play();
    const double bufferSeconds = static_cast<double>(kBuffer) / outputRate;
    const double length = clip->lengthSeconds();
    const double start = now;
    std::vector<float> out(2 * kBuffer);
    double previousUnwrapped = 0;
    double worst = 0;
    const int buffers = static_cast<int>(2.5 * length / pitch / bufferSeconds);
    for (int buffer = 0; buffer < buffers; ++buffer) {
        now = start + buffer * bufferSeconds;
        letDecoderCatchUp(*clip);
        streamedMixer.render(out.data(), kBuffer, outputRate);
        for (const double into : {0.0, 0.3, 0.7}) {
            now = start + (buffer + into) * bufferSeconds;
            const double heard = std::max(0.0, now - start - kLatency) * pitch;
            const double time = streamedSource->time();
            // Unwrapped by the loops the heard time has made, so that a wrap is not taken for a step back.
            const double song = time + std::round((heard - time) / length) * length;
            ASSERT_GE(song + 1e-9, previousUnwrapped) << "backwards at buffer " << buffer;
            previousUnwrapped = song;
            if (now - start > 0.1) worst = std::max(worst, std::abs(song - heard));
        }
    }
    EXPECT_LT(worst, 0.001);
    EXPECT_GT(previousUnwrapped, 2 * length);
}

INSTANTIATE_TEST_SUITE_P(Pitches, StreamedClock, ::testing::Values(0.5, 1.0, 1.9));

// A file cut short under a playing song (a copy that failed, a card pulled): what was decoded plays, the stream
// ends with an error that says so, and the song ends as if played out.
TEST(StreamedFile, CutShortWhilePlayingEndsTheSongWithAClearError) {
    testing::LogCapture log;
    testing::TempDir dir;
    const auto file = encodeSong(dir / "song.mp3", {2, 48000, 12.0});
    auto streamed = AudioClip::streamMp3File(file);
    ASSERT_TRUE(streamed.ok()) << streamed.error;
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(std::filesystem::file_size(file) / 2)), 0);

    double now = 0;
    Mixer mixer{[&now] { return now; }};
    auto source = mixer.createSource();
    source->setClip(streamed.clip);
    source->play();
    std::vector<float> out(2 * kBuffer);
    int buffers = 0;
    for (; source->isPlaying() && buffers < 2000; ++buffers) {
        while (streamed.clip->stream()->blocksReady() == 0 && streamed.clip->stream()->error().empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        mixer.render(out.data(), kBuffer, 48000);
        now += 0.01;
    }
    EXPECT_FALSE(source->isPlaying());
    // About half the song played before it ended: not the whole, not nothing.
    EXPECT_GT(buffers, 400);
    EXPECT_LT(buffers, 800);
    EXPECT_NE(streamed.clip->stream()->error().find("song.mp3"), std::string::npos);
    EXPECT_TRUE(log.contains(streamed.clip->stream()->error()));
    EXPECT_DOUBLE_EQ(source->time(), streamed.clip->lengthSeconds());
}

// The device's thread renders without pause while the game's thread seeks the streamed song, changes its pitch,
// gives the source a new streamed clip and lets the old one go (its decoder stopped and joined on the game thread).
// Under the sanitizers this is where a stream freed under a buffer in flight shows.
TEST(StreamedFile, PlaysWhileTheGameThreadSeeksAndSwapsItsClips) {
    testing::TempDir dir;
    const auto file = encodeSong(dir / "song.mp3", {2, 44100, 6.0});
    Mixer mixer;
    auto song = mixer.createSource();
    song->setClip(AudioClip::streamMp3File(file).clip);
    song->setLoop(true);
    song->play();
    std::atomic<bool> stop{false};
    std::atomic<int> soundingBuffers{0};
    std::thread device([&] {
        std::vector<float> out(2 * 256);
        while (!stop.load()) {
            mixer.render(out.data(), 256, 48000);
            if (std::any_of(out.begin(), out.end(), [](float sample) { return std::abs(sample) > 0.01f; })) {
                soundingBuffers.fetch_add(1);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    for (int round = 0; round < 120; ++round) {
        if (round % 40 == 20) {
            song->setClip(AudioClip::streamMp3File(file).clip);
            song->play();
        }
        song->setPitch(1 + 0.3 * (round % 4));
        if (round % 7 == 0) song->setTime(0.5 * (round % 11));
        (void)song->time();
        mixer.collectRetired();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    device.join();
    EXPECT_TRUE(song->isPlaying());
    EXPECT_GT(soundingBuffers.load(), 100);
}

}  // namespace
}  // namespace beatfall
