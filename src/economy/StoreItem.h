#pragma once

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Component.h"

namespace beatfall {

class Node;
class StorePanel;
struct StoreOffer;

// One offer on a store tab: its title, the buy button with the price (and the price before a discount), the
// discount and amount badges, and the chosen look of a circle skin. Taps go back to its tab.
class StoreItem : public Component {
public:
    void setData(const StoreOffer& offer, bool isBuyed);
    // Not-active look: button and title, the discount as it applies, the plain background.
    void setDisActive();
    // Active look (the chosen skin): the check mark and the bright background, no button.
    void setActive();
    void showLoading();
    void showPrimary();
    void setPriceString(const std::string& text);
    void onBuyClicked();
    void onInfoClicked();

    std::int32_t id = 0;
    bool hasCount = false;
    bool isVitualIcon = false;
    bool isActive = false;
    bool showOff = false;

    Node* bg = nullptr;
    Node* activeIcon = nullptr;
    Node* btn = nullptr;
    Node* btnTitle = nullptr;
    Node* btnSubtitle = nullptr;
    Node* generalItemIcon = nullptr;
    Node* vitualItemIcon = nullptr;
    Node* offLabel = nullptr;
    Node* offLabelText = nullptr;
    Node* loading = nullptr;
    Node* countBg = nullptr;
    Node* countText = nullptr;
    Node* title = nullptr;
    Node* info = nullptr;
    Color selectedBg;
    Color unSelectedBg;
    StorePanel* storePanel = nullptr;

private:
    void showLookParts();
};

}  // namespace beatfall
