#include "play/InGameTotalScoreScript.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Node.h"

namespace beatfall {

void InGameTotalScoreScript::start() { showScore(); }

void InGameTotalScoreScript::increaseScore(std::int32_t addedScore) {
    // Held within 32 bits rather than wrapping into a negative score.
    const std::int64_t sum = static_cast<std::int64_t>(scoreNum) + addedScore;
    scoreNum = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    showScore();
}

void InGameTotalScoreScript::showScore() {
    if (scoreText != nullptr && scoreText->label) scoreText->label->text = std::to_string(scoreNum);
}

}  // namespace beatfall
