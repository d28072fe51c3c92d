#include "home/rules/UnlimitedHeartConversion.h"

#include "economy/rules/HeartUtils.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"

namespace beatfall {

bool UnlimitedHeartConversion::isOffered() { return GameContext::current().store().getInt(kKey, 0) == 1; }

bool UnlimitedHeartConversion::accept() {
    if (!isOffered()) return false;
    // The mark goes first: a failure in between loses the player nothing but never pays twice.
    GameContext::current().store().setInt(kKey, 0);
    HeartUtils::increaseCoin(kCoins);
    return true;
}

}  // namespace beatfall
