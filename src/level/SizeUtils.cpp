#include "level/SizeUtils.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "level/CameraScript.h"

namespace beatfall {
namespace {

// Class-wide cache; 0 means "not computed yet".
struct Cache {
    const Camera* camera = nullptr;
    Vec2 screenSizeInSpace;
    Vec2 bottomBottonSizeIn4;
    Vec2 bottomBottonSizeIn5;
    Vec2 bottomBottonSizeIn6;
    float verticalLineY = 0;
};

Cache& cache() {
    static Cache values;
    return values;
}

}  // namespace

void SizeUtils::useCamera(const Camera& camera) { cache().camera = &camera; }

void SizeUtils::reset() { cache() = Cache{}; }

Vec2 SizeUtils::getScreenSizeInSpace() {
    Cache& values = cache();
    if (values.screenSizeInSpace.x != 0 && values.screenSizeInSpace.y != 0) return values.screenSizeInSpace;
    if (values.camera == nullptr) {
        // Not kept: the play screen's camera, once given, must win.
        Log::error("SizeUtils: no camera was given; measuring the play field on a 9:16 screen");
        return Camera{}.topRightInWorld() * 2.0F;
    }
    values.screenSizeInSpace = values.camera->topRightInWorld() * 2.0F;
    return values.screenSizeInSpace;
}

int SizeUtils::getLaneCount() {
    switch (CameraScript::dificaulty) {
        case 1: return 4;
        case 2: return 6;
        default: return 5;
    }
}

Vec2 SizeUtils::buttonSizeFor(int laneCount) {
    const float width = getScreenSizeInSpace().x;
    // Written as the game always computed them, so the widths match to the last bit.
    switch (laneCount) {
        case 4: return {(width - 0.09F) * 0.25F, kButtonHeight};
        case 6: return {(width - 0.15F) / 6.0F, kButtonHeight};
        default: return {(width - 0.12F) / 5.0F, kButtonHeight};
    }
}

Vec2 SizeUtils::getBottomBottonSize() {
    const int laneCount = getLaneCount();
    Cache& values = cache();
    Vec2& cached = laneCount == 4   ? values.bottomBottonSizeIn4
                   : laneCount == 6 ? values.bottomBottonSizeIn6
                                    : values.bottomBottonSizeIn5;
    if (cached.x == 0) {
        Vec2 size = buttonSizeFor(laneCount);
        if (values.camera == nullptr) return size;
        cached = size;
    }
    return cached;
}

float SizeUtils::getVerticalLineY() {
    Cache& values = cache();
    if (values.verticalLineY != 0) return values.verticalLineY;
    float y = kButtonHeight - getScreenSizeInSpace().y / 2.0F - 1.0F;
    if (values.camera != nullptr) values.verticalLineY = y;
    return y;
}

float SizeUtils::getLanePitch() { return getBottomBottonSize().x + getDividerWith(); }

std::vector<float> SizeUtils::getLaneCenters() {
    const int laneCount = getLaneCount();
    const float pitch = getLanePitch();
    std::vector<float> centers;
    centers.reserve(static_cast<std::size_t>(laneCount));
    for (int i = 0; i < laneCount; ++i) {
        centers.push_back((static_cast<float>(i) - static_cast<float>(laneCount - 1) / 2.0F) * pitch);
    }
    return centers;
}

Vec2 SizeUtils::getBottomButtonCenter(int positionNumberFromRight) {
    const Vec2 screen = getScreenSizeInSpace();
    const float width = getBottomBottonSize().x;
    const auto n = static_cast<float>(positionNumberFromRight);
    return {screen.x / 2.0F - width * (2.0F * n - 1.0F) / 2.0F - getDividerWith() * (n - 1.0F),
            kButtonHeight / 2.0F - screen.y / 2.0F};
}

Vec2 SizeUtils::getDividerCenter(int positionNumberFromRight) {
    const Vec2 screen = getScreenSizeInSpace();
    const float width = getBottomBottonSize().x;
    const auto n = static_cast<float>(positionNumberFromRight);
    return {screen.x / 2.0F - width * n - getDividerWith() * (2.0F * n - 1.0F) / 2.0F, kButtonHeight / 2.0F};
}

Vec2 SizeUtils::getDividerSize() { return {getDividerWith(), getScreenSizeInSpace().y - kButtonHeight}; }

int SizeUtils::getColumnNumFromRight(float x, const std::vector<float>& laneCenters) {
    const int difficulty = CameraScript::dificaulty;
    if (difficulty < 1 || difficulty > 3) return 0;
    const float halfWidth = getBottomBottonSize().x / 2.0F;
    const auto laneCount = static_cast<int>(laneCenters.size());
    for (int i = 0; i < laneCount; ++i) {
        const float center = laneCenters[static_cast<std::size_t>(i)];
        if (center - halfWidth <= x && x < center + halfWidth) return laneCount - i;
    }
    return 0;
}

}  // namespace beatfall
