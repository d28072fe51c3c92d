#pragma once

#include <array>
#include <cstdint>

namespace beatfall::testing {

// What each step of a play is, as players know it: the song's pitch, the circles' speed, and the look-ahead
// measured again on the play's 10-unit-high view (a new circle starts 6.4 units above the buttons).
struct StepCase {
    std::int32_t step;
    float pitch;
    float speed;
    std::int32_t circlesDeltaTime;
    std::int32_t continusCircleLimitTime;
};

inline constexpr std::array<StepCase, 5> kStepTable{{
    {1, 1.0F, 7.0F, 914, 171},
    {2, 1.3F, 11.2F, 742, 139},
    {3, 1.6F, 13.3F, 769, 144},
    {4, 1.9F, 15.4F, 789, 148},
    {5, 2.2F, 17.5F, 804, 150},
}};

}  // namespace beatfall::testing
