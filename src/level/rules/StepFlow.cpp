/*
 * Works out a step's pitch and fall speed, and from these how far ahead of its moment a circle
 * must be released. It holds no state.
 */
#include "level/rules/StepFlow.h"

#include "level/rules/FieldGeometry.h"

namespace beatfall {

float StepFlow::pitchOfStep(std::int32_t step) { return 1.0F + 0.3F * static_cast<float>(step - 1); }

float StepFlow::speedOfStep(std::int32_t step) {
    // The formula applies only from step 2, which gives 7 × 1.6 = 11.2.
    if (step <= 1) return kStartSpeed;
    return kStartSpeed * (1.0F + 0.3F * static_cast<float>(step));
}

bool StepFlow::isFinalPromptStep(Difficulty difficulty, std::int32_t step) {
    // A prompt step of 0 means that the difficulty has none.
    return difficulty.finalPromptStep() != 0 && step == difficulty.finalPromptStep();
}

StepFlow::LookAhead StepFlow::lookAheadFor(float visibleHeight, float speed, float pitch) {
    constexpr float circle = FieldGeometry::kCircleWidth;
    // Written in the order the game always computed them, so the truncated milliseconds match to the last one.
    const auto toButtons = static_cast<std::int32_t>(((visibleHeight - FieldGeometry::kButtonHeight) + circle * 0.5F) /
                                                     speed * 1000.0F * pitch);
    // Distance over speed gives real seconds, and the pitch turns them into song time: at pitch
    // 1.3 a one-second fall spans 1300 song ms.
    const auto sameLaneLimit = static_cast<std::int32_t>(circle * 1.5F / speed * 1000.0F * pitch);
    return {toButtons, sameLaneLimit};
}

}  // namespace beatfall
