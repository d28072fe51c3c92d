/*
 * Fills in a score label, triggers the float on its node's direct children and times the removal,
 * which update carries out once the deadline is reached.
 */
#include "level/ScoreCircleScript.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "level/ViewPool.h"

namespace beatfall {

void ScoreCircleScript::showPoints(std::int32_t points) {
    // The plus sign sits further left when the number has two digits or more.
    const bool oneDigit = points < 10;
    if (plusText != nullptr) plusText->setActive(oneDigit);
    if (plusTextForTen != nullptr) plusTextForTen->setActive(!oneDigit);
    if (addedScoreText != nullptr && addedScoreText->label) addedScoreText->label->text = PersianDigits::of(points);

    for (const auto& child : node().children()) {
        if (child->animator) child->animator->setTrigger(kFloatClip);
    }
    const double deadline = scene().time().gameTime() + kLifetimeSeconds;
    // Showing points again while the timer runs keeps the earlier deadline: shown at 5 s and again
    // at 6, the label still goes at 6.3.
    if (removeAt_ < 0 || deadline < removeAt_) removeAt_ = deadline;
}

void ScoreCircleScript::update() {
    if (removeAt_ >= 0 && scene().time().reached(removeAt_)) remove();
}

void ScoreCircleScript::remove() {
    // Cleared first, so that a parked copy holds no due timer.
    removeAt_ = -1;
    ViewPool::release(node(), pool);
}

void ScoreCircleScript::renew() { removeAt_ = -1; }

}  // namespace beatfall
