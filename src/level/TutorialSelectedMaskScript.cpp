#include "level/TutorialSelectedMaskScript.h"

#include "engine/Node.h"
#include "level/SizeUtils.h"

namespace beatfall {

namespace {

// A region of the overlay's unit square, by its edges.
struct Region {
    float left;
    float right;
    float bottom;
    float top;
};

}  // namespace

void TutorialSelectedMaskScript::start() {
    const Vec2 field = SizeUtils::getScreenSizeInSpace();
    const float buttonWidth = SizeUtils::getBottomBottonSize().x;
    const float buttonHeight = SizeUtils::kButtonHeight;
    Node& window = node();
    window.scale = {buttonWidth / field.x, buttonHeight / field.y};
    window.position = {0.5F - buttonWidth / (2 * field.x), buttonHeight / 2 / field.y - 0.5F};

    const float left = window.position.x - window.scale.x / 2;
    const float right = window.position.x + window.scale.x / 2;
    const float bottom = window.position.y - window.scale.y / 2;
    const float top = window.position.y + window.scale.y / 2;
    // The square is the field; the shades reach well past it, over the rest of a window of another shape.
    constexpr float kFar = 3.0F;
    const Region shades[4] = {
        {-kFar, kFar, top, kFar},      // above the window
        {-kFar, kFar, -kFar, bottom},  // below it
        {-kFar, left, bottom, top},    // beside it, left
        {right, kFar, bottom, top},    // beside it, right
    };
    // The shades are children of the window, so their square is measured in the window's units.
    for (int i = 0; i < 4; ++i) {
        Node* shade = window.find(kShadeNames[i]);
        if (shade == nullptr || shade->parent() != &window) continue;
        const Region& region = shades[i];
        const float width = region.right - region.left;
        const float height = region.top - region.bottom;
        shade->position = {((region.left + region.right) / 2 - window.position.x) / window.scale.x,
                           ((region.bottom + region.top) / 2 - window.position.y) / window.scale.y};
        shade->scale = {width / window.scale.x, height / window.scale.y};
        shade->setActive(width > 0 && height > 0);
    }
}

}  // namespace beatfall
