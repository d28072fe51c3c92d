/*
 * Polls a background load once a frame as a coroutine, keeping the new screen from activating
 * until the callback, if given, has run and the splash time has passed.
 */
#include "screens/ScreenOpening.h"

#include "engine/runtime/Engine.h"

namespace beatfall {

Sequence ScreenOpening::open(Engine& engine, std::string screenName, double splashSeconds,
                             std::function<void()> onLoaded) {
    auto load = engine.screens().load(screenName);
    load->allowActivation = false;
    while (!load->isDone()) {
        // Testing allowActivation too keeps the callback and the wait to a single run, since the
        // loop goes on polling after activation is allowed.
        if (load->progress() >= kSplashProgress && !load->allowActivation) {
            if (onLoaded) onLoaded();
            co_await wait(splashSeconds);
            load->allowActivation = true;
        }
        co_await nextFrame();
    }
}

}  // namespace beatfall
