/*
 * Shows one shared panel with either the coin or the heart message, so a later call replaces the
 * earlier text.
 */
#include "play/WalletShortageScript.h"

#include "engine/Node.h"
#include "game/PlayerTexts.h"

namespace beatfall {

void WalletShortageScript::showCoins() { showWith(PlayerTexts::kNotEnoughCoins); }

void WalletShortageScript::showHearts() { showWith(PlayerTexts::kNoHeart); }

void WalletShortageScript::showWith(const char* text) {
    if (message != nullptr && message->label) message->label->text = text;
    if (panel != nullptr) panel->setActive(true);
}

// Reads the panel's own switch, so it stays true even when a parent is inactive.
bool WalletShortageScript::isHeartAddPanelShown() { return panel != nullptr && panel->activeSelf(); }

void WalletShortageScript::closeHeartAddPanels() {
    if (panel != nullptr) panel->setActive(false);
}

}  // namespace beatfall
