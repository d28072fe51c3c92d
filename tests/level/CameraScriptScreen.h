#pragma once

#include <cstdint>
#include <vector>

#include "level/CameraScript.h"
#include "level/rules/MusicItem.h"
#include "support/ScreenHarness.h"

namespace beatfall {

class DefaultPlayFlowHandlers;

namespace testing {

// The real play screen on the headless harness, opened on a level with silent audio, writing down every circle
// the controller releases (with the frame it came out in).
class CameraScriptScreen {
public:
    struct Released {
        CameraScript::Release release;
        std::uint64_t frame;
        std::int32_t percent;
        float lineDuration;
        double audioMs;
    };

    CameraScriptScreen(const MusicItem& level, int difficulty, bool isTutorial = false, std::uint64_t seed = 1);
    ~CameraScriptScreen();

    // Presses play the way the starter circle's button does.
    void pressPlay() { camera->onPlayButtonClick(); }
    // Nobody taps in these plays: a shield that never runs out keeps misses from failing them.
    void absorbMisses() {
        camera->isShieldBoosterEnabled = true;
        camera->shieldRemainingTimeInSecond = 1e6F;
    }

    ScreenHarness harness;
    CameraScript* camera = nullptr;
    DefaultPlayFlowHandlers* flow = nullptr;
    std::vector<Released> released;
};

}  // namespace testing
}  // namespace beatfall
