/*
 * Keeps skin ownership and the chosen skin as integers in the store. Writes for an unknown id are
 * dropped silently, and reads check the id again, because the stored value may come from
 * elsewhere, such as an imported save.
 */
#include "economy/rules/VisualItems.h"

#include "economy/rules/ProgressKeys.h"
#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

PreferenceStore& store() { return GameContext::current().store(); }
std::string ownedKey(std::int32_t id) { return ProgressKeys::ofSong(ProgressKeys::kOwnedVisualItemPrefix, id); }

}  // namespace

bool VisualItems::isOwned(std::int32_t id) { return id == kDefaultItem || isMarkedOwned(id); }

// The range test comes first, so an id like 16 reads no key and counts as not owned.
bool VisualItems::isMarkedOwned(std::int32_t id) { return isKnown(id) && store().getInt(ownedKey(id), 0) == 1; }

void VisualItems::markOwned(std::int32_t id) {
    if (isKnown(id)) store().setInt(ownedKey(id), 1);
}

std::int32_t VisualItems::getActiveItemId() {
    const int stored = store().getInt(ProgressKeys::kActiveVisualItem, kDefaultItem);
    if (isKnown(stored)) return stored;
    Log::warning("circle skins: the chosen skin ", stored, " is not one of this game's; the default circles play");
    return kDefaultItem;
}

void VisualItems::setActiveItemId(std::int32_t id) {
    // Ownership is not checked here; callers mark a skin owned first.
    if (isKnown(id)) store().setInt(ProgressKeys::kActiveVisualItem, id);
}

}  // namespace beatfall
