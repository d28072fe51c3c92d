#include "screens/ScreenRoutes.h"

#include "engine/Log.h"
#include "engine/runtime/Engine.h"
#include "level/CameraScript.h"
#include "menu/MenuPageScript.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ScreenOpening.h"

namespace beatfall {

// The menu after a play opens on the categories the song came from; after the tutorial, on home.
void ScreenRoutes::handOver(const PlayRequest& request) {
    CameraScript::setPlayRequest(request);
    MenuPageScript::openInList() = !request.isTutorial;
    // A watched replay is no play: no ad follows it.
    MenuPageScript::opensAfterPlay() = !request.watchedReplay;
}

void ScreenRoutes::openPlay(const PlayRequest& request) {
    handOver(request);
    engine_.screens().load(PlayScreenLayout::kScreenName);
}

// Not a coroutine itself: the sequence it returns holds the engine, not this object, so a routes object made for
// the call may go before the splash ends.
Sequence ScreenRoutes::openPlayAfterSplash(const PlayRequest& request, double splashSeconds) {
    handOver(request);
    return ScreenOpening::open(engine_, PlayScreenLayout::kScreenName, splashSeconds);
}

Sequence ScreenRoutes::openPlayHeld(const PlayRequest& request, double holdSeconds, std::function<void()> onLoaded) {
    handOver(request);
    return ScreenOpening::open(engine_, PlayScreenLayout::kScreenName, holdSeconds, std::move(onLoaded));
}

void ScreenRoutes::openMenu() {
    if (engine_.screens().hasScreen(kMenuScreenName)) {
        engine_.screens().load(kMenuScreenName);
    } else {
        Log::warning("the menu screen is not registered; staying on the current screen");
    }
}

}  // namespace beatfall
