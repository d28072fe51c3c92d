#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace beatfall {

class Node;

// The menu's tab bar at the bottom: home (0), the song categories (1) and the store (2). It draws which tab is
// selected and, when the player moves to the categories or the store, starts the ad loader's change-tab chain so
// the page-level native ads are fresh. The pane each tab shows is the menu page's business (MenuPageScript); a tab
// button calls both.
class TabbarScript : public Component {
public:
    static constexpr int kHomeTab = 0;
    static constexpr int kListTab = 1;
    static constexpr int kStoreTab = 2;
    static constexpr Color kSelectedTextColor{0, 0, 0, 1};
    static constexpr Color kUnselectedTextColor{1, 1, 1, 1};

    Node* homeBg = nullptr;
    Node* homeOutline = nullptr;
    Node* homeTxt = nullptr;
    Node* listBg = nullptr;
    Node* listOutline = nullptr;
    Node* listTxt = nullptr;
    Node* storeBg = nullptr;
    Node* storeOutline = nullptr;
    Node* storeTxt = nullptr;
    // The tabs' icons take the label's colour, so a lit tab reads as one piece; optional.
    std::array<Node*, 3> icons{};
    Sprite selectedImage;
    Sprite unselectedImage;
    // Starts the ad loader's change-tab chain; empty when there is no ad loader.
    std::function<void()> loadChangeTabAds;

    void onHomeTabClicked();
    void onListTabClicked();
    // The menu opened on the categories: the tab is marked and no ads are loaded.
    void onListTabClickedFormCode();
    void onStoreTabClicked();
    // A heart or store dialog opened one of the store's panels from anywhere in the menu.
    void goToStoreTab();
    // Draws `position` as the selected tab; a position that is no tab changes nothing.
    void synchUi(int position);
    // The tab drawn as selected, or -1 before any was.
    int selected() const { return selected_; }

private:
    void runChangeTabChain();

    int selected_ = -1;
};

}  // namespace beatfall
