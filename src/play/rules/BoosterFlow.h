#pragma once

#include "play/rules/BoosterKind.h"

namespace beatfall {

// The booster panel, the wallet that pays for boosters and the boosters' own visuals. The controller decides
// when a booster is taken and how long it lasts; these decide what the player sees and what is spent.
class BoosterFlow {
public:
    virtual ~BoosterFlow() = default;

    // Whether the toggle reads as chosen, take one from the wallet, hide the panel for good.
    virtual bool isBoosterSelected(BoosterKind kind) = 0;
    virtual void spendBooster(BoosterKind kind) = 0;
    virtual void hideBoosterPanel() = 0;
    // Fast play's visuals (boosterBg, boosterRing).
    virtual void showFastPlayVisuals(bool shown) = 0;
    // The shield's countdown text, and the end of its effect.
    virtual void showShieldSeconds(int seconds) = 0;
    virtual void removeShieldEffect() = 0;
};

}  // namespace beatfall
