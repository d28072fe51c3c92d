/*
 * Moves one listener from session to session: the old session is left before session_ is replaced,
 * and null is accepted.
 */
#include "play/rules/PlaySessionWatch.h"

#include "play/rules/PlaySession.h"

namespace beatfall {

void PlaySessionWatch::watch(std::shared_ptr<PlaySession> session) {
    leave();
    session_ = std::move(session);
    if (session_) session_->addListener(listener_);
}

void PlaySessionWatch::leave() {
    if (session_) session_->removeListener(listener_);
}

}  // namespace beatfall
