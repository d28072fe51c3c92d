/*
 * Checks the encoder at its limits: bad formats and an unwritable path must end in Mp3EncodeError,
 * while an unusual sample rate must survive a round trip through AudioClip's decoder.
 */
#include <gtest/gtest.h>

#include "AudioSignals.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/audio/AudioClip.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

TEST(Mp3Encoder, RefusesFormatsItCannotEncode) {
    const std::vector<float> pcm(1000);
    EXPECT_THROW(Mp3Encoder::encode(pcm, {3, 44100, 128}), Mp3EncodeError);
    EXPECT_THROW(Mp3Encoder::encode(pcm, {1, 0, 128}), Mp3EncodeError);
    EXPECT_THROW(Mp3Encoder::encode(pcm, {1, 44100, -5}), Mp3EncodeError);
    // Seven samples cannot be split into whole stereo frames of two.
    EXPECT_THROW(Mp3Encoder::encode(std::vector<float>(7), {2, 44100, 128}), Mp3EncodeError);
}

TEST(Mp3Encoder, FailedWriteLeavesNoFileBehind) {
    testing::TempDir dir;
    // The parent folder is never created here, so the write has nowhere to go.
    const auto file = dir / "missing-folder" / "tone.mp3";
    EXPECT_THROW(Mp3Encoder::encodeToFile(testing::sineWave({440}, 0.1, 44100), {1, 44100, 128}, file), Mp3EncodeError);
    // Looks at the whole temporary folder, so a newly made "missing-folder" would fail too.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The encoder's own rate conversion: a rate MP3 cannot carry still gives a playable stream of the right length.
TEST(Mp3Encoder, ResamplesRatesThatMp3CannotCarry) {
    const auto bytes = Mp3Encoder::encode(testing::sineWave({440}, 0.5, 44000), {1, 44000, 128});
    const auto result = AudioClip::decodeMp3(bytes, "odd rate");
    // Stops here on failure, because the lines below dereference the clip.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_NE(result.clip->sampleRate(), 44000);
    EXPECT_NEAR(result.clip->lengthSeconds(), 0.5, 0.005);
}

}  // namespace
}  // namespace beatfall
