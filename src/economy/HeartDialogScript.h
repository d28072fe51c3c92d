#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "play/rules/HeartPanelFlow.h"

namespace beatfall {

class Node;
class StorePanel;

// The store the wallet bar opens: four tabs (coins, hearts, boosters, circle skins), the shortage panel when coins
// are short, a short message after a purchase and a booster's info. It opens over the screen with a back button;
// the back key closes what is open, the info or shortage panel first.
class HeartDialogScript : public Component, public HeartPanelFlow {
public:
    enum class Tab { Coins, Hearts, Boosters, Items };
    static constexpr double kMessageSeconds = 1.5;

    void onCoinsCountClick() { open(Tab::Coins); }
    void onHeartCountClick() { open(Tab::Hearts); }
    void openBoosterTab() { open(Tab::Boosters); }
    void openItemsTab() { open(Tab::Items); }
    // Opens the store at a tab; on the menu the tab bar first moves to its store tab (`goToStoreTab`).
    void open(Tab tab);
    // Opens the store at a tab without telling the tab bar (the tab bar's own store tab does this).
    void showTab(Tab tab);
    void selectTab(Tab tab);
    void closeAllPanels();
    bool isOpen() const;
    std::optional<Tab> shownTab() const;
    // The hearts or coins tab is showing.
    bool isShowingAnyAddtPanel() const;
    void showNotEnoughCoins(std::int64_t coinsCountNeeded);
    void onCloseHeartBuyConfirmationDialogClick();
    void showMessage(const std::string& text);
    // A booster's info: its title, its text and its picture (none leaves the picture out).
    void showInfo(const std::string& titleText, const std::string& text, const std::optional<Sprite>& picture);

    // The back key of the play closes the store first.
    bool isHeartAddPanelShown() override;
    void closeHeartAddPanels() override;

    void update() override;

    Node* bacground = nullptr;
    Node* backItem = nullptr;
    std::array<Node*, 4> tabSelected{};
    std::array<StorePanel*, 4> panels{};
    Node* messagePanel = nullptr;
    Node* messageText = nullptr;
    Node* infoPanel = nullptr;
    Node* infoTitle = nullptr;
    Node* infoText = nullptr;
    Node* infoPicture = nullptr;
    Node* heartConfirmationPanel = nullptr;
    Node* heartConfirmationPanel_Text = nullptr;
    // On a screen whose own controller reads no back key (the menu), the store reads it itself.
    bool readsBackKey = false;
    // The menu's tab bar, marked as on its store page whenever a store panel opens; empty elsewhere.
    std::function<void()> goToStoreTab;
    // Told each time the open store closes (the play screen lets its play go on or finds its dialog again).
    std::function<void()> closed;
    // While this says so (a list page reads the back key and closes the store itself), the store leaves it.
    std::function<bool()> backKeyReadElsewhere;

private:
    double messageLeft_ = 0;
};

}  // namespace beatfall
