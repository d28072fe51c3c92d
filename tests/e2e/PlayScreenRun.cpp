/*
 * Opens a level on the play screen in a fixed order: the level's data is set first, then the
 * screen is registered and loaded, and last the automatic player joins the loaded scene.
 */
#include "PlayScreenRun.h"

#include <stdexcept>

#include "level/BottomButttonScript.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall::testing {

PlayScreenRun::PlayScreenRun(const MusicItem& level, int difficulty, bool isTutorial, std::string_view playerSpec,
                             int steps, double frameSeconds,
                             const std::function<void(ScreenHarness&)>& beforePlay)
    : harness(1, frameSeconds) {
    if (beforePlay) beforePlay(harness);
    CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), isTutorial, Difficulty(difficulty));
    registerPlayScreen(harness.engine());
    harness.loadScreen(PlayScreenLayout::kScreenName);
    camera = PlayScreenLayout::cameraScriptOf(harness.scene());
    // Throwing here ends the construction, so no caller gets a run whose camera is null.
    if (camera == nullptr) throw std::logic_error("the play screen has no controller");
    player = &AutoPlayer::joinPlayScreen(harness.scene(), playerSpec, steps);
}

// The time limit ends the wait for a player that never finishes.
bool PlayScreenRun::playToTheEnd(double maxSeconds) {
    return harness.runUntil([&] { return player->isFinished(); }, maxSeconds);
}

}  // namespace beatfall::testing
