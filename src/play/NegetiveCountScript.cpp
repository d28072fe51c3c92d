/*
 * Shows the errors made and the errors allowed on two labels, and fires the highlight when the
 * allowance changes. Changes arrive either as events of the watched session or through the direct
 * calls here, which alter the allowance and then redraw. Both ways read the numbers through
 * allowance(), so the labels follow whichever counter is in force.
 */
#include "play/NegetiveCountScript.h"

#include <string>

#include "engine/Animator.h"
#include "engine/Node.h"
#include "play/rules/PlaySession.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

void showText(Node* view, const std::string& text) {
    if (view != nullptr && view->label) view->label->text = PersianDigits::of(text);
}

}  // namespace

void NegetiveCountScript::onDestroy() { watch_.leave(); }

void NegetiveCountScript::watch(std::shared_ptr<PlaySession> session) { watch_.watch(std::move(session)); }

const ErrorAllowance& NegetiveCountScript::allowance() const {
    // The choice is made at every call, so once a session is watched, the counts kept in own_ no
    // longer show.
    return watch_.session() ? watch_.session()->allowance() : own_;
}

ErrorAllowance& NegetiveCountScript::allowance() { return watch_.session() ? watch_.session()->allowance() : own_; }

void NegetiveCountScript::start() {
    showCount();
    showLimit();
}

void NegetiveCountScript::onPlayEvent(const PlayEvent& event) {
    switch (event.kind) {
        case PlayEvent::Kind::ErrorCounted: showCount(); break;
        case PlayEvent::Kind::AllowanceChanged:
            showCount();
            showLimit();
            if (event.animate) playHighlight();
            break;
        default: break;
    }
}

void NegetiveCountScript::increase() {
    allowance().increase();
    // Redrawn here because own_ has no session whose events would do it.
    showCount();
}

void NegetiveCountScript::increaseNegetiveLimit(Level level, bool anim) {
    allowance().increaseNegetiveLimit(level);
    showLimit();
    if (anim) playHighlight();
}

void NegetiveCountScript::decreaseNegetiveLimit(Level level, bool anim) {
    allowance().decreaseNegetiveLimit(level);
    showLimit();
    if (anim) playHighlight();
}

void NegetiveCountScript::resetNegetiveCount() {
    allowance().resetNegetiveCount();
    showCount();
    showLimit();
    playHighlight();
}

void NegetiveCountScript::showCount() { showText(errorCountText, std::to_string(numOfNegetives())); }

// An allowance of 5 gives "/5" before its digits are turned into Persian ones.
void NegetiveCountScript::showLimit() { showText(errorMaxCountText, "/" + std::to_string(numOfNegetivesLimited())); }

void NegetiveCountScript::playHighlight() {
    if (animator != nullptr) animator->setTrigger("start");
}

}  // namespace beatfall
