#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <stop_token>
#include <string>

#include "AudioSignals.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/Mp3Signature.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::channelOf;
using testing::measuredFrequency;
using testing::sineWave;

// Stream buffer iterators read raw bytes without skipping whitespace. A file that cannot be opened
// gives an empty vector.
std::vector<unsigned char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A small ID3v2.3 tag with one text frame and padding, as tag editors put in front of songs.
std::vector<unsigned char> id3Tag() {
    using namespace std::string_literals;
    // The s suffix keeps the embedded zeros, which would end a plain C string. The frame is a
    // 10-byte header and 6 bytes of content (one encoding byte and "Song!"), 16 in all, so the
    // body is 16 + 20 = 36 and the whole tag 46 bytes.
    const std::string title = "TIT2\0\0\0\x06\0\0\0Song!"s;
    constexpr std::size_t kPadding = 20;
    const std::size_t body = title.size() + kPadding;
    std::vector<unsigned char> tag(10 + body, 0);
    const std::string header = "ID3\x03"s;
    std::copy(header.begin(), header.end(), tag.begin());
    tag[9] = static_cast<unsigned char>(body);  // sizes below 128 need only the last of the four 7-bit bytes
    std::copy(title.begin(), title.end(), tag.begin() + 10);
    return tag;
}

// The number of frequencies also sets the channel count, so the two cannot disagree.
struct EncodedCase {
    std::vector<double> frequencies;  // one per channel
    int rate;
    double seconds;
};

class Mp3Decode : public ::testing::TestWithParam<EncodedCase> {};

// Gapless decoding after a scan gives back the frames that went into the encoder, in order, at their pitch.
TEST_P(Mp3Decode, GivesBackTheEncodedLengthAndFrequencies) {
    const auto& param = GetParam();
    const int channels = static_cast<int>(param.frequencies.size());
    const auto pcm = sineWave(param.frequencies, param.seconds, param.rate);
    testing::TempDir dir;
    const auto file = dir / "tone.mp3";
    Mp3Encoder::encodeToFile(pcm, {channels, param.rate, 128}, file);

    const auto result = AudioClip::decodeMp3File(file);
    ASSERT_TRUE(result.ok()) << result.error;
    const AudioClip& clip = *result.clip;
    EXPECT_EQ(clip.channels(), channels);
    EXPECT_EQ(clip.sampleRate(), param.rate);
    // One millisecond is far less than an MP3 frame, which lasts about 26 ms at 44.1 kHz, so
    // padding left in by the encoder or decoder would fail here.
    EXPECT_NEAR(clip.lengthSeconds(), param.seconds, 0.001);
    EXPECT_EQ(clip.name(), file.string());
    for (int channel = 0; channel < channels; ++channel) {
        const auto signal = channelOf(clip.samples(), channels, channel);
        EXPECT_NEAR(measuredFrequency(signal, param.rate), param.frequencies[channel], 0.5) << "channel " << channel;
    }
}

// Covers mono, stereo and a low rate: 22050 Hz is an MPEG-2 rate, whose frames hold half as many
// samples as those at 44100 and 48000 Hz.
INSTANTIATE_TEST_SUITE_P(Formats, Mp3Decode,
                         ::testing::Values(EncodedCase{{440}, 44100, 1.0}, EncodedCase{{440, 660}, 48000, 0.6},
                                           EncodedCase{{300}, 22050, 0.5}));

// Holds one stereo stream both as a file and as its bytes, so that the two ways of decoding can be
// given identical input.
class Mp3Bytes : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir / "tone.mp3";
        Mp3Encoder::encodeToFile(sineWave({440, 550}, 0.5, 44100), {2, 44100, 160}, file);
        bytes = readBytes(file);
    }

    testing::TempDir dir;
    std::filesystem::path file;
    std::vector<unsigned char> bytes;
};

TEST_F(Mp3Bytes, MemoryDecodeEqualsFileDecode) {
    const auto fromFile = AudioClip::decodeMp3File(file);
    const auto fromMemory = AudioClip::decodeMp3(bytes, "Musics/1");
    ASSERT_TRUE(fromFile.ok()) << fromFile.error;
    ASSERT_TRUE(fromMemory.ok()) << fromMemory.error;
    EXPECT_EQ(fromMemory.clip->name(), "Musics/1");
    EXPECT_EQ(fromMemory.clip->sampleRate(), fromFile.clip->sampleRate());
    // Exact equality is meant: the same bytes must give the same samples whichever way they
    // arrive.
    EXPECT_EQ(fromMemory.clip->samples(), fromFile.clip->samples());
}

// The decoder's reads are bounded by the stream's size and by time, from the file and from memory alike: a stream
// that keeps the decoder reading past them is refused with the reason, and the default bounds leave room for a
// sound song.
TEST_F(Mp3Bytes, ReadsBeyondTheBoundsOfItsSizeAreRefused) {
    struct Case {
        const char* name;
        Mp3Decoder::Limits limits;
        const char* reason;  // null: decodes
    };
    const std::stop_source never;
    for (const Case& c : {
             Case{"Defaults", {}, nullptr},
             // Once over the stream is not enough for the four passes a decode makes.
             Case{"OneReadEach", {.readsPerByte = 1, .spareReadBytes = 0}, "reads far more than the stream's"},
             Case{"NoTime", {.seconds = -1, .secondsPerMebibyte = 0}, "takes far longer to decode"},
         }) {
        SCOPED_TRACE(c.name);
        const auto fromFile = Mp3Decoder::decodeFile(file, never.get_token(), c.limits);
        const auto fromMemory = Mp3Decoder::decodeMemory(bytes, "tone.mp3", never.get_token(), c.limits);
        if (c.reason == nullptr) {
            EXPECT_TRUE(fromFile.ok()) << fromFile.error;
            EXPECT_TRUE(fromMemory.ok()) << fromMemory.error;
            continue;
        }
        EXPECT_FALSE(fromFile.ok());
        EXPECT_NE(fromFile.error.find(c.reason), std::string::npos) << fromFile.error;
        EXPECT_FALSE(fromMemory.ok());
        EXPECT_NE(fromMemory.error.find(c.reason), std::string::npos) << fromMemory.error;
    }
}

// Frames that switch their sample rate or channels mid-stream made the decoder, held to the first frame's
// format, rebuild its resampling at every switch inside a scan that cannot be stopped (a 1.5 kB stream took
// 26 s): such a stream is refused by the walk over its frames, before that scan.
TEST_F(Mp3Bytes, AStreamWhoseFramesChangeFormatIsRefused) {
    for (const Mp3Encoder::Format other : {Mp3Encoder::Format{2, 22050, 64}, Mp3Encoder::Format{1, 44100, 64}}) {
        SCOPED_TRACE(std::to_string(other.channels) + " channels at " + std::to_string(other.sampleRate));
        std::vector<unsigned char> mixed = bytes;
        const std::vector<unsigned char> switched =
            Mp3Encoder::encode(sineWave(std::vector<double>(other.channels, 330.0), 0.3, other.sampleRate), other);
        mixed.insert(mixed.end(), switched.begin(), switched.end());
        mixed.insert(mixed.end(), bytes.begin(), bytes.end());
        const auto result = AudioClip::decodeMp3(mixed, "mixed");
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("the format changes inside the stream"), std::string::npos) << result.error;
    }
}

// Streams the mp3 fuzz target found that kept the decoder busy for seconds inside its own scan: one whose frames
// switch rates, and one whose frames differ from the first one's rate behind an Info tag that claims 553 million
// frames, which the decoder's resampler walked through frame by frame. Both are refused, not decoded.
TEST(Mp3File, TheStreamsThatOnceKeptTheDecoderBusyAreRefused) {
    for (const char* name : {"slow-mp3-1", "slow-mp3-2"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = std::filesystem::path(BEATFALL_SOURCE_DIR) / "fuzz/corpus/mp3" / name;
        ASSERT_TRUE(std::filesystem::is_regular_file(file));
        const auto result = AudioClip::decodeMp3(readBytes(file), name);
        EXPECT_FALSE(result.ok()) << "decoded " << result.clip->frameCount() << " frames";
    }
}

TEST_F(Mp3Bytes, TaggedSongDecodesLikeTheUntaggedOne) {
    auto tagged = id3Tag();
    tagged.insert(tagged.end(), bytes.begin(), bytes.end());
    const auto plain = AudioClip::decodeMp3(bytes, "plain");
    const auto withTag = AudioClip::decodeMp3(tagged, "tagged");
    ASSERT_TRUE(withTag.ok()) << withTag.error;
    // A tag taken for audio, or trimming that went by the position in the file, would shift or
    // change samples and break this equality.
    EXPECT_EQ(withTag.clip->samples(), plain.clip->samples());
}

// The fixed seed gives the same bytes on every run. The count must be at least 1, since the first
// byte is overwritten; the "random" case expects that 5a in its error text.
std::vector<unsigned char> randomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::vector<unsigned char> bytes(count);
    for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
    bytes[0] = 0x5a;  // a random start that happens to look like a frame sync says nothing about the decoder
    return bytes;
}

std::vector<unsigned char> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

// The label becomes part of the test's name, so it must be unique and made of letters and digits.
// The reason is a fragment of the expected error, not the whole text.
struct GarbageCase {
    const char* label;
    std::vector<unsigned char> bytes;
    const char* reason;
};

class Mp3Garbage : public ::testing::TestWithParam<GarbageCase> {};

TEST_P(Mp3Garbage, IsRejectedWithAClearLoggedError) {
    // Must exist before the decode, so that the error is logged while the capture is listening.
    testing::LogCapture log;
    const auto result = AudioClip::decodeMp3(GetParam().bytes, "Musics/7");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.clip, nullptr);
    EXPECT_NE(result.error.find("Musics/7"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
    // The log has to carry the very text returned to the caller, not just some error.
    EXPECT_TRUE(log.contains(result.error));
    EXPECT_TRUE(log.containsAtLeast(LogLevel::Error));
}

// The cases fail at different points: no bytes at all, a start that is not MP3, a tag with nothing
// behind it, and a lone frame header that passes as MP3 but has no frame to read the format from.
// Where the start is quoted as text, the message shows its first four characters.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Mp3Garbage,
    ::testing::Values(GarbageCase{"empty", {}, "empty"},
                      GarbageCase{"random", randomBytes(20000), "not an MP3 stream (it starts with bytes 5a"},
                      GarbageCase{"wave", textBytes("RIFF\x24\x08\0\0WAVEfmt "),
                                  "not an MP3 stream (it starts with \"RIFF\")"},
                      GarbageCase{"errorPage", textBytes("<!DOCTYPE html><title>404</title>"), "\"<!DO\""},
                      GarbageCase{"tagOnly", id3Tag(), "no MPEG audio frame follows the tags"},
                      GarbageCase{"headerOnly", {0xff, 0xfb, 0x90, 0x64}, "cannot read the stream's format"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Mp3File, MissingFileIsAClearError) {
    testing::TempDir dir;
    testing::LogCapture log;
    const auto result = AudioClip::decodeMp3File(dir / "absent.mp3");
    EXPECT_FALSE(result.ok());
    // The match runs from the file name into the reason, so the message must put them side by
    // side.
    EXPECT_NE(result.error.find("absent.mp3: cannot open the file"), std::string::npos) << result.error;
}

// A FIFO or folder under the song's name is refused at once; before, the probe's stream waited on the FIFO for ever.
TEST(Mp3File, WhatIsNotARegularFileIsAClearError) {
    testing::TempDir dir;
    // Nothing ever opens the FIFO for writing, so a decoder that tried to open it for reading
    // would hang this test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "fifo.mp3").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.mp3");
    testing::LogCapture log;
    for (const char* name : {"fifo.mp3", "folder.mp3"}) {
        const auto result = AudioClip::decodeMp3File(dir / name);
        EXPECT_FALSE(result.ok());
        EXPECT_NE(result.error.find("not a regular file"), std::string::npos) << result.error;
    }
}

// A stop asked for while the stream is still being scanned ends the decode there: quitting never waits for it.
TEST(Mp3File, AStopEndsTheDecodeBeforeTheScan) {
    testing::TempDir dir;
    const auto file = dir / "song.mp3";
    Mp3Encoder::encodeToFile(testing::sineWave({440}, 2.0, 22050), {1, 22050, 64}, file);
    std::stop_source stop;
    // The stop is requested before the decode begins, so the outcome does not depend on timing.
    // The stream itself is valid, which leaves the stop as the only reason to fail.
    stop.request_stop();
    testing::LogCapture log;
    const auto result = AudioClip::decodeMp3File(file, stop.get_token());
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("cancelled"), std::string::npos) << result.error;
}

TEST(AudioClipShape, RejectsWhatTheMixerCannotPlay) {
    // Each bad clip breaks one rule: too many channels (10 samples are two whole frames of 5), a
    // zero rate, and 3 samples that do not fill stereo frames.
    EXPECT_THROW(AudioClip("five", 5, 44100, std::vector<float>(10)), std::invalid_argument);
    EXPECT_THROW(AudioClip("rate", 1, 0, std::vector<float>(10)), std::invalid_argument);
    EXPECT_THROW(AudioClip("half", 2, 44100, std::vector<float>(3)), std::invalid_argument);
    const AudioClip stereo("ok", 2, 32000, std::vector<float>(64000));
    // 64000 samples over 2 channels are 32000 frames, one second at 32000 Hz.
    EXPECT_EQ(stereo.frameCount(), 32000u);
    EXPECT_DOUBLE_EQ(stereo.lengthSeconds(), 1.0);
}

}  // namespace
}  // namespace beatfall
