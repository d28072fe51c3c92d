#pragma once

#include "engine/Component.h"
#include "play/rules/HeartPanelFlow.h"

namespace beatfall {

class Node;

// Says that the wallet holds too little for what the player asked (coins for a resume, a heart for a restart) and
// offers to close. It stands where the store's coins and hearts tabs will open; the back key closes it first.
class WalletShortageScript : public Component, public HeartPanelFlow {
public:
    void showCoins();
    void showHearts();
    bool isHeartAddPanelShown() override;
    void closeHeartAddPanels() override;

    Node* panel = nullptr;
    Node* message = nullptr;
    Node* closeButton = nullptr;

private:
    void showWith(const char* text);
};

}  // namespace beatfall
