/*
 * Measures the play field from two inputs, the camera's visible world size and the current
 * request's difficulty. Both are read anew at each call and no result is kept, so a change of
 * either shows in the next answer. After a reset the camera must be given again.
 */
#include "level/SizeUtils.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "game/GameContext.h"
#include "game/CurrentPlay.h"

namespace beatfall {
namespace {

// The play screen's camera, kept in the game context for the life of the run.
struct SizeState {
    // Borrowed, not owned: it must stay alive until it is replaced or reset.
    const Camera* camera = nullptr;
};

SizeState& state() { return GameContext::current().state<SizeState>(); }

}  // namespace

void SizeUtils::useCamera(const Camera& camera) { state().camera = &camera; }

void SizeUtils::reset() { state() = SizeState{}; }

Vec2 SizeUtils::getScreenSizeInSpace() {
    const Camera* camera = state().camera;
    // A default-built camera stands in, so callers still get a size, with an error logged at each
    // such call.
    if (camera == nullptr) {
        Log::error("SizeUtils: no camera was given; measuring the play field on a 9:16 screen");
        return Camera{}.topRightInWorld() * 2.0F;
    }
    return camera->topRightInWorld() * 2.0F;
}

FieldGeometry SizeUtils::geometry() { return FieldGeometry(getScreenSizeInSpace(), CurrentPlay::request().difficulty); }

int SizeUtils::getLaneCount() { return CurrentPlay::request().difficulty.laneCount(); }

Vec2 SizeUtils::getBottomBottonSize() { return geometry().buttonSize(); }

float SizeUtils::getVerticalLineY() { return geometry().verticalLineY(); }

float SizeUtils::getLanePitch() { return geometry().lanePitch(); }

std::vector<float> SizeUtils::getLaneCenters() { return geometry().laneCenters(); }

Vec2 SizeUtils::getBottomButtonCenter(int positionNumberFromRight) {
    return geometry().buttonCenter(positionNumberFromRight);
}

Vec2 SizeUtils::getDividerCenter(int positionNumberFromRight) {
    return geometry().dividerCenter(positionNumberFromRight);
}

Vec2 SizeUtils::getDividerSize() { return geometry().dividerSize(); }

// The caller's table is read against a geometry built now, so both should come from the same
// camera and difficulty.
int SizeUtils::getColumnNumFromRight(float x, const std::vector<float>& laneCenters) {
    return geometry().columnFromRight(x, laneCenters);
}

}  // namespace beatfall
