#include "play/PlayLeaving.h"

#include "game/Navigator.h"

namespace beatfall {

void PlayLeaving::restart() {
    // A watch starts again from the beginning of its replay, for nothing, as it costs nothing.
    if (play_.watchedReplay) {
        if (exit_.home() && navigator_ != nullptr) navigator_->openPlay(play_);
        return;
    }
    switch (exit_.restart()) {
        case PlayExit::Restart::Spent:
            if (navigator_ != nullptr) navigator_->openPlay(play_);
            break;
        case PlayExit::Restart::NoHeart:
            if (openHeartsTab_) openHeartsTab_();
            break;
        case PlayExit::Restart::AlreadyLeaving: break;
    }
}

void PlayLeaving::home() {
    // exit_ is asked first, so the leaving is recorded even without a navigator.
    if (exit_.home() && navigator_ != nullptr) navigator_->openMenu();
}

}  // namespace beatfall
