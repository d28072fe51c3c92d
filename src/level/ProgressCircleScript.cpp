/*
 * Times a progress label's end in game time: a fade sets a deadline, update watches for it, and
 * removal tells the holder before the node goes to its pool or is destroyed.
 */
#include "level/ProgressCircleScript.h"

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "level/HeldViewOwner.h"
#include "level/ViewPool.h"

namespace beatfall {

ProgressCircleScript::~ProgressCircleScript() {
    if (holder != nullptr) holder->forget(*this);
}

void ProgressCircleScript::setPercent(const std::string& percentText) {
    if (text != nullptr && text->label) text->label->text = PersianDigits::of(percentText);
}

void ProgressCircleScript::fadeoutAndDetroy() {
    if (animator != nullptr) animator->setTrigger(kFadeOutTrigger);
    const double deadline = scene().time().gameTime() + kFadeOutSeconds;
    // A repeated call keeps the earlier deadline: a fade begun at 10 s still ends at 11 when asked
    // again at 10.5.
    if (removeAt_ < 0 || deadline < removeAt_) removeAt_ = deadline;
}

void ProgressCircleScript::update() {
    if (removeAt_ >= 0 && scene().time().reached(removeAt_)) remove();
}

void ProgressCircleScript::remove() {
    removeAt_ = -1;
    // Cleared once told, so the destructor does not call the holder a second time.
    if (holder != nullptr) {
        holder->forget(*this);
        holder = nullptr;
    }
    ViewPool::release(node(), pool);
}

void ProgressCircleScript::renew() {
    removeAt_ = -1;
    holder = nullptr;
}

}  // namespace beatfall
