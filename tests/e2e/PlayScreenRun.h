#pragma once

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
    PlayScreenRun(const MusicItem& level, int dificaulty, bool isTutorial, std::string_view player, int steps,
                  double frameSeconds = HeadlessBackend::kDefaultStep);

    // Runs until the player is finished; false if it was not within the time.
    bool playToTheEnd(double maxSeconds);

    ScreenHarness harness;
    CameraScript* camera = nullptr;
    AutoPlayer* player = nullptr;
};

}  // namespace beatfall::testing
