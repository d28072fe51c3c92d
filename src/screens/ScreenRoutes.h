#pragma once

#include "engine/Sequence.h"
#include "game/Navigator.h"

namespace beatfall {

class Engine;

// The ways between screens over the engine's screen manager. The play screen reads its level from the play
// controller's class-wide state, so opening a play hands the request over first and loads the screen after.
class ScreenRoutes : public Navigator {
public:
    static constexpr const char* kMenuScreenName = "menu";

    explicit ScreenRoutes(Engine& engine) : engine_(engine) {}

    void openPlay(const PlayRequest& request) override;
    Sequence openPlayHeld(const PlayRequest& request, double holdSeconds, std::function<void()> onLoaded) override;
    void openMenu() override;
    // The play behind the start-up splash (see ScreenOpening): the request is handed over at once, the screen
    // shows when the splash is done.
    Sequence openPlayAfterSplash(const PlayRequest& request, double splashSeconds);

private:
    static void handOver(const PlayRequest& request);

    Engine& engine_;
};

}  // namespace beatfall
