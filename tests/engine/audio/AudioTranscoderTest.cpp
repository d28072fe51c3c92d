/*
 * Feeds sound files of several formats to AudioTranscoder and decodes the result again to compare
 * length and channels. An MP3 has to come back unchanged, and a file that is not sound, or is
 * absent, has to raise AudioTranscodeError. Inputs are generated tones written to a temporary
 * folder, so the expected length and channel count are known beforehand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "AudioSignals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTranscoder.h"
#include "engine/audio/Mp3Encoder.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using ::testing::HasSubstr;
using testing::SoundFormat;

struct FormatCase {
    const char* name;
    SoundFormat format;
    int channels;
    int rate;
};

class TranscodedSong : public ::testing::TestWithParam<FormatCase> {};

// What comes out plays as long as the song, in the song's channels, and is an MP3 the game's decoder takes.
TEST_P(TranscodedSong, IsAnMp3OfTheSameLength) {
    const FormatCase& c = GetParam();
    testing::TempDir dir;
    const auto file = dir / "song.any";  // the content says what it is, not the name
    // Parentheses matter: this is one 440 Hz tone per channel, six of them for WavSurround, where
    // braces would make a list of two numbers.
    std::vector<double> tones(static_cast<std::size_t>(c.channels), 440);
    testing::writeSoundFile(file, c.format, testing::sineWave(tones, 1.5, c.rate), c.channels, c.rate);
    const AudioTranscoder::Mp3 mp3 = AudioTranscoder::toMp3(file);
    EXPECT_TRUE(mp3.transcoded);
    EXPECT_NEAR(mp3.seconds, 1.5, 0.01);
    const AudioDecodeResult decoded = AudioClip::decodeMp3(mp3.bytes, "transcoded");
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // Wider than the check on the reported length: an MP3 frame at 44100 Hz lasts about 0.026 s,
    // so the decoded clip may be off by one frame.
    EXPECT_NEAR(decoded.clip->lengthSeconds(), 1.5, 0.03);
    // Six channels are expected to come out as 2, while mono stays 1 and is not widened to stereo.
    EXPECT_EQ(decoded.clip->channels(), std::min(c.channels, 2));
}

INSTANTIATE_TEST_SUITE_P(Formats, TranscodedSong,
                         ::testing::Values(FormatCase{"OggVorbisStereo", SoundFormat::OggVorbis, 2, 44100},
                                           FormatCase{"FlacMono", SoundFormat::Flac, 1, 48000},
                                           FormatCase{"WavStereo", SoundFormat::Wav, 2, 22050},
                                           // mixed down: MP3 carries two channels at most
                                           FormatCase{"WavSurround", SoundFormat::Wav, 6, 44100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioTranscoder, KeepsAnMp3ByteForByte) {
    testing::TempDir dir;
    const auto file = dir / "song.mp3";
    Mp3Encoder::encodeToFile(testing::sineWave({440, 660}, 1.0, 44100), {2, 44100, 128}, file);
    std::ifstream in(file, std::ios::binary);
    // Read before the call, so the comparison also holds if the file itself were touched.
    const std::vector<unsigned char> original{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const AudioTranscoder::Mp3 mp3 = AudioTranscoder::toMp3(file);
    EXPECT_FALSE(mp3.transcoded);
    EXPECT_EQ(mp3.bytes, original);
    EXPECT_NEAR(mp3.seconds, 1.0, 0.01);
}

TEST(AudioTranscoder, RefusesWhatIsNotSoundWithTheFilesName) {
    testing::TempDir dir;
    const auto file = dir / "notes.ogg";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // transcoder reads it.
    std::ofstream(file) << "these are words, not a song";
    try {
        AudioTranscoder::toMp3(file);
        // Reached only when nothing was thrown; an exception of another type escapes the catch and
        // fails the test too.
        ADD_FAILURE() << "transcoded";
    } catch (const AudioTranscodeError& error) {
        EXPECT_THAT(error.what(), HasSubstr("notes.ogg"));
    }
    EXPECT_THROW(AudioTranscoder::toMp3(dir / "missing.ogg"), AudioTranscodeError);
}

}  // namespace
}  // namespace beatfall
