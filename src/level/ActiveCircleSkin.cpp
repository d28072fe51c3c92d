/*
 * Resolves the circle skin anew on each call: an installed source answers first, otherwise the
 * store's choice does, and the number found can be turned into a picture path.
 */
#include "level/ActiveCircleSkin.h"

#include "economy/rules/VisualItems.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

// The installed source, kept in the game context.
struct InstalledSkinSource {
    ActiveCircleSkin::Source source;
};

}  // namespace

// Returned by reference so that use() can assign through it.
ActiveCircleSkin::Source& ActiveCircleSkin::source() {
    return GameContext::current().state<InstalledSkinSource>().source;
}

std::int32_t ActiveCircleSkin::getActiveItemId() {
    const Source& installed = source();
    return installed ? installed() : VisualItems::getActiveItemId();
}

void ActiveCircleSkin::use(Source newSource) { source() = std::move(newSource); }

std::string ActiveCircleSkin::spritePathFor(std::int32_t skinId) {
    return "images/shining_circle_" + std::to_string(skinId);
}

}  // namespace beatfall
