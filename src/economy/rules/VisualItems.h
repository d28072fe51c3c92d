#pragma once

#include <cstdint>

namespace beatfall {

// The circle skins the player owns and the one the play draws, in the installed context's store:
// "PREF_ACTIVE_ID" (absent reads 1, the default circles) and "PREF_ITEM_BUYED_ID_" + id (1 once owned).
class VisualItems {
public:
    static constexpr std::int32_t kDefaultItem = 1;
    static constexpr std::int32_t kItemCount = 15;

    static bool isKnown(std::int32_t id) { return id >= kDefaultItem && id <= kItemCount; }
    // The default circles are always shown as owned, though not marked owned until first tapped.
    static bool isOwned(std::int32_t id);
    static bool isMarkedOwned(std::int32_t id);
    static void markOwned(std::int32_t id);
    // The chosen skin. A stored id that is no skin of this game (a newer version's, a damaged store) reads as the
    // default circles, logged, so a play never goes without circles.
    static std::int32_t getActiveItemId();
    static void setActiveItemId(std::int32_t id);
};

}  // namespace beatfall
