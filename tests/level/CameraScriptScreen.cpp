/*
 * Opens the play screen on a given level and records its releases. The level is handed over before
 * the screen loads, and the recorder is attached after it, once there is a controller to take the
 * hand-overs from.
 */
#include "CameraScriptScreen.h"

#include <stdexcept>

#include "RecordingPlayFlow.h"
#include "app/AutoPlayer.h"
#include "engine/runtime/Engine.h"
#include "level/BottomButttonScript.h"
#include "level/CircleScript.h"
#include "level/SizeUtils.h"
#include "screens/PlayScreenLayout.h"

namespace beatfall::testing {

CameraScriptScreen::CameraScriptScreen(const MusicItem& level, int difficulty, bool isTutorial, std::uint64_t seed)
    : harness(seed) {
    CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), isTutorial, Difficulty(difficulty));
    registerPlayScreen(harness.engine());
    harness.loadScreen(PlayScreenLayout::kScreenName);
    camera = PlayScreenLayout::cameraScriptOf(harness.scene());
    if (camera == nullptr) throw std::logic_error("the play screen has no controller");
    flow = &camera->node().addComponent<RecordingPlayFlow>();
    flow->takeHandOversOf(*camera);
    // Note values are copied at once, because circles are recycled for later notes. The callback
    // keeps this, so the object must stay where it was built.
    camera->circleReleased = [this](const CameraScript::Release& release) {
        released.push_back({release, harness.engine().time().frameCount(), release.circle->note().percent,
                            release.circle->note().lineDuration, camera->audioSource->time() * 1000.0});
    };
}

CameraScriptScreen::~CameraScriptScreen() {}

}  // namespace beatfall::testing
