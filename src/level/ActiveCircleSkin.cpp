#include "level/ActiveCircleSkin.h"

namespace beatfall {

ActiveCircleSkin::Source& ActiveCircleSkin::source() {
    static Source installed;
    return installed;
}

std::int32_t ActiveCircleSkin::getActiveItemId() {
    const Source& installed = source();
    return installed ? installed() : kDefaultCircle;
}

void ActiveCircleSkin::use(Source newSource) { source() = std::move(newSource); }

std::string ActiveCircleSkin::spritePathFor(std::int32_t skinId) {
    return "images/shining_circle_" + std::to_string(skinId);
}

}  // namespace beatfall
