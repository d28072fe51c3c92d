#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "synth/Envelope.h"
#include "synth/StereoBuffer.h"

namespace beatfall {
namespace {

struct EnvelopeCase {
    const char* name;
    Envelope envelope;
    double riseSeconds;      // when it is first at full level
    double steepestSeconds;  // its quickest intended ramp from 0 to 1
};

class EnvelopeShape : public ::testing::TestWithParam<EnvelopeCase> {};

// A note that jumps in level clicks: every step of a sample must be small, and each note must start and end at 0.
TEST_P(EnvelopeShape, StartsAndEndsSilentWithoutJumps) {
    const Envelope& envelope = GetParam().envelope;
    const double step = 1.0 / 44100;
    EXPECT_EQ(envelope.at(0), 0.0);
    EXPECT_EQ(envelope.at(-step), 0.0);
    EXPECT_EQ(envelope.at(envelope.length()), 0.0);
    EXPECT_EQ(envelope.at(envelope.length() + 1), 0.0);
    if (GetParam().riseSeconds > 0) {
        EXPECT_NEAR(envelope.at(GetParam().riseSeconds), 1.0, 1e-6);
    }

    double largestJump = 0;
    double previous = 0;
    for (double t = step; t <= envelope.length() + step; t += step) {
        const double level = envelope.at(t);
        EXPECT_GE(level, 0.0);
        EXPECT_LE(level, 1.0);
        largestJump = std::max(largestJump, std::abs(level - previous));
        previous = level;
    }
    // Steps beyond what the steepest ramp needs are jumps, heard as clicks.
    EXPECT_LT(largestJump, 2 / (GetParam().steepestSeconds * 44100));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EnvelopeShape,
                         ::testing::Values(EnvelopeCase{"strike", Envelope::percussive(0.001, 0.25), 0.001, 0.001},
                                           EnvelopeCase{"shortStrike", Envelope::percussive(0.0005, 0.002), 0.0005,
                                                        0.0005},
                                           EnvelopeCase{"held", Envelope::sustained(0.04, 1.5, 0.18), 0.04, 0.04},
                                           // Released before the rise is complete: falls from where it got to.
                                           EnvelopeCase{"heldBriefly", Envelope::sustained(0.04, 0.01, 0.18), 0, 0.04}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StereoBuffer, PlacesAMomentOnTheFirstFrameThatIsNotEarlier) {
    const StereoBuffer buffer(44100, 10);
    for (const std::int64_t ms : {0, 1, 7866, 78000, 1799999}) {
        const double frameTimeMs = static_cast<double>(buffer.frameAtMilliseconds(ms)) * 1000 / 44100;
        EXPECT_GE(frameTimeMs, static_cast<double>(ms)) << ms;
        EXPECT_LT(frameTimeMs, static_cast<double>(ms) + 1000.0 / 44100) << ms;
    }
    EXPECT_EQ(buffer.frameAtMilliseconds(-5), 0u);
    EXPECT_EQ(StereoBuffer::lasting(44100, 80000).frameCount(), 3528000u);
}

TEST(StereoBuffer, DropsWhatFallsPastTheEndAndScalesToAPeak) {
    StereoBuffer buffer(44100, 4);
    buffer.add(1, 0.25f, -0.5f);
    buffer.add(4, 9.0f, 9.0f);
    EXPECT_EQ(buffer.peak(), 0.5f);
    buffer.scaleToPeak(0.8f);
    EXPECT_FLOAT_EQ(buffer.left(1), 0.4f);
    EXPECT_FLOAT_EQ(buffer.right(1), -0.8f);

    StereoBuffer silence(44100, 4);
    silence.scaleToPeak(0.8f);
    EXPECT_EQ(silence.peak(), 0.0f);
    EXPECT_EQ(buffer.excerpt(3, 100).frameCount(), 1u);
    EXPECT_EQ(buffer.excerpt(10, 100).frameCount(), 0u);
}

}  // namespace
}  // namespace beatfall
