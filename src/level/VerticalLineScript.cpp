/*
 * Stretches its node across the whole screen at divider thickness, centred horizontally at the
 * height SizeUtils gives.
 */
#include "level/VerticalLineScript.h"

#include "engine/Node.h"
#include "level/SizeUtils.h"

namespace beatfall {

void VerticalLineScript::start() {
    node().scale = {SizeUtils::getScreenSizeInSpace().x, SizeUtils::getDividerWith()};
    node().setWorldPosition({0.0F, SizeUtils::getVerticalLineY()});
}

}  // namespace beatfall
