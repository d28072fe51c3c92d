#pragma once

#include <cstdint>
#include <vector>

#include "level/CameraScript.h"
#include "level/rules/MusicItem.h"
#include "support/ScreenHarness.h"

namespace beatfall::testing {

class RecordingPlayFlow;

// The real play screen on the headless harness, opened on a level with silent audio, writing down every circle
// the controller releases (with the frame it came out in). A recorder takes the controller's hand-overs from the
// dialogs, so the tests see what the controller asks of them.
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
    RecordingPlayFlow* flow = nullptr;
    std::vector<Released> released;
};

}  // namespace beatfall::testing
