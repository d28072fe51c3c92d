/*
 * One flag, shared by restart() and home(), closes both ways out once either succeeds.
 */
#include "play/rules/PlayExit.h"

#include "economy/rules/HeartUtils.h"

namespace beatfall {

PlayExit::Restart PlayExit::restart() {
    if (leaving_) return Restart::AlreadyLeaving;
    if (!HeartUtils::hasAnyHeart()) return Restart::NoHeart;
    if (!HeartUtils::decreaseHeart()) return Restart::NoHeart;
    // Set only after the heart is spent, so a refused restart can be tried again.
    leaving_ = true;
    return Restart::Spent;
}

bool PlayExit::home() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

}  // namespace beatfall
