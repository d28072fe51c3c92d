#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "app/AutoPlayer.h"
#include "level/CameraScript.h"
#include "level/rules/MusicItem.h"
#include "support/ScreenHarness.h"

namespace beatfall::testing {

// One play screen on the headless harness, opened on a level with silent audio, and a player that is not a person.
class PlayScreenRun {
public:
    // `beforePlay` runs on the fresh harness before the play is set up (to store what a player has stored and
    // restart, say).
    PlayScreenRun(const MusicItem& level, int difficulty, bool isTutorial, std::string_view player, int steps,
                  double frameSeconds = HeadlessBackend::kDefaultStep,
                  const std::function<void(ScreenHarness&)>& beforePlay = {});

    // Runs until the player is finished; false if it was not within the time.
    bool playToTheEnd(double maxSeconds);

    ScreenHarness harness;
    CameraScript* camera = nullptr;
    AutoPlayer* player = nullptr;
};

}  // namespace beatfall::testing
