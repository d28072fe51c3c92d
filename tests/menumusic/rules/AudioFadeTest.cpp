/*
 * Checks the fade's list of volume levels by itself, without a source or a clock, for both ways a
 * fade can end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "menumusic/rules/AudioFade.h"

namespace beatfall {
namespace {

class AudioFadeEnding : public ::testing::TestWithParam<AudioFade::Ending> {};

// Both fades take thirty steps of 1/30 from full level, about a second, and end in exact silence.
TEST_P(AudioFadeEnding, StepsDownFromFullLevelToSilenceInThirtySteps) {
    const std::vector<double> levels = AudioFade::levels(GetParam());
    ASSERT_EQ(levels.size(), 30u);
    EXPECT_DOUBLE_EQ(levels.front(), 29.0 / 30.0) << "the fade starts from 1 whatever the volume was";
    EXPECT_EQ(levels.back(), 0.0);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Step i has the level 1 - (i + 1) / 30: the first is 29/30, step 14 is 0.5 and step 29 is
        // 0.
        EXPECT_NEAR(levels[i], 1.0 - (i + 1) / 30.0, 1e-12) << "step " << i;
        EXPECT_GE(levels[i], 0.0);
        EXPECT_LE(levels[i], 1.0);
    }
    // Thirty steps must add up to one second, which ties the step's length to the number of steps.
    EXPECT_NEAR(levels.size() * AudioFade::kStepSeconds, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Endings, AudioFadeEnding,
                         ::testing::Values(AudioFade::Ending::KeepPlaying, AudioFade::Ending::Stop));

// A further call after the end must not start the fade again.
TEST(AudioFade, IsOverOnceItHasEnded) {
    AudioFade fade(AudioFade::Ending::KeepPlaying);
    while (fade.next()) {
    }
    EXPECT_FALSE(fade.next());
}

}  // namespace
}  // namespace beatfall
