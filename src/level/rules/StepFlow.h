#pragma once

#include <cstdint>

#include "level/rules/Difficulty.h"

namespace beatfall {

// How a play runs from step to step: each step replays the song faster and higher, the circles fall faster to
// match, and the look-ahead that releases them is measured again from both.
class StepFlow {
public:
    static constexpr float kStartSpeed = 7.0F;
    // Seconds between a step's end and the next step's start (fast play waits twice).
    static constexpr double kStepEndWaitSeconds = 3.5;
    static constexpr double kNextStepCountInSeconds = 1.0;
    // Fast play runs step 1 in this many seconds of its song's audio, whatever the clip's length, with game time
    // running this many times faster.
    static constexpr double kFastPlaySongSeconds = 5.43;
    static constexpr double kFastPlayTimeScale = 20;
    // Song seconds per second of the song's audio while fast play runs, for a clip this long.
    static float fastPlayClockScale(double clipSeconds) {
        return static_cast<float>(clipSeconds / kFastPlaySongSeconds);
    }

    // Audio pitch of step n: 1 + 0.3 (n − 1).
    static float pitchOfStep(std::int32_t step);
    // Falling speed of step n in world units per second: 7 on step 1, 7 (1 + 0.3 n) after it.
    static float speedOfStep(std::int32_t step);
    // The step whose start shows the final prompt instead of starting by itself.
    static bool isFinalPromptStep(Difficulty difficulty, std::int32_t step);

    struct LookAhead {
        // Song ms a new circle needs from its start above the view to the top of the lane buttons.
        std::int32_t circlesDeltaTime;
        // Song ms in which two successive circles may not share a lane (a fall of one and a half widths).
        std::int32_t continusCircleLimitTime;
    };
    // The look-ahead for a view `visibleHeight` world units high, at a falling speed and an audio pitch.
    static LookAhead lookAheadFor(float visibleHeight, float speed, float pitch);
};

}  // namespace beatfall
