#include "level/ScoreCircleScript.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "level/CameraScript.h"
#include "level/ViewPool.h"
#include "play/InGameTotalScoreScript.h"

namespace beatfall {

std::int32_t ScoreCircleScript::pointsFor(std::int32_t mscore, std::int32_t dificaulty, std::int32_t step) {
    const std::int32_t difficultyBonus = (dificaulty == 2 || dificaulty == 3) ? 2 : 0;
    return mscore + difficultyBonus + (step - 1);
}

void ScoreCircleScript::setScore(std::int32_t mscore) {
    const std::int32_t step = cameraScript != nullptr ? cameraScript->step : 1;
    const std::int32_t points = pointsFor(mscore, CameraScript::dificaulty, step);

    // The plus sign sits further left when the number has two digits or more.
    const bool oneDigit = points < 10;
    if (plusText != nullptr) plusText->setActive(oneDigit);
    if (plusTextForTen != nullptr) plusTextForTen->setActive(!oneDigit);
    if (addedScoreText != nullptr && addedScoreText->label) addedScoreText->label->text = std::to_string(points);

    // The layout may bind the running score after the template was built: the controller knows it then.
    InGameTotalScoreScript* total = inGameTotalScoreScript;
    if (total == nullptr && cameraScript != nullptr) total = cameraScript->scoreScript;
    if (total != nullptr) total->increaseScore(points);

    for (const auto& child : node().children()) {
        if (child->animator) child->animator->setTrigger(kFloatClip);
    }
    const double deadline = scene().time().gameTime() + kLifetimeSeconds;
    if (removeAt_ < 0 || deadline < removeAt_) removeAt_ = deadline;
}

void ScoreCircleScript::update() {
    if (removeAt_ >= 0 && scene().time().reached(removeAt_)) remove();
}

void ScoreCircleScript::remove() {
    removeAt_ = -1;
    ViewPool::release(node(), pool);
}

void ScoreCircleScript::renew() { removeAt_ = -1; }

}  // namespace beatfall
