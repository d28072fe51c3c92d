#pragma once

#include "level/rules/Difficulty.h"

namespace beatfall {

// What happens around the play when its screen starts: the parts that do not belong to the play (menu music,
// ads, the booster panel) get their say once the controller has its session.
class PlayScreenHooks {
public:
    virtual ~PlayScreenHooks() = default;

    // Screen start: stop the menu music, preload ads outside the tutorial, hide the booster panel in the
    // tutorial and the fast booster outside easy.
    virtual void onPlayScreenStarted(bool isTutorial, Difficulty difficulty) = 0;
};

}  // namespace beatfall
