#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "economy/rules/ProgressKeys.h"
#include "engine/Component.h"

namespace beatfall {

class CustomDialogScript;
class MyNativeAd;
class NativeAdDialogScript;
class Node;
class TabbarScript;

// The menu screen's frame: it owns the two panes the tab bar switches between (home and the song categories) and
// the screen-wide dialogs. When the menu is made it starts the menu music, notes that the menu was reached, and
// opens the pane the last play asks for (`openInList`). A pane change closes the open list page and every heart
// and store panel; the store tab opens the store at its coins. The heart and store panels and the list page are
// other subsystems' views, reached through the hand-overs the layout binds.
class MenuPageScript : public Component {
public:
    static constexpr const char* PREF_TUTORIAL = ProgressKeys::kMenuReached;

    // Class-wide, kept in the installed game context: true opens the menu on the categories, false on home. A
    // play's start sets it (true for a song of the catalogue, false for the tutorial).
    static bool& openInList();
    // Class-wide like `openInList`: true from a play's start until the menu that follows it is made, so only that
    // menu shows the after-level ad (not one coming back from the settings).
    static bool& opensAfterPlay();

    Node* home = nullptr;
    Node* categories = nullptr;
    TabbarScript* tabbarScript = nullptr;
    CustomDialogScript* customDialogScript = nullptr;
    NativeAdDialogScript* nativeAdDialogScript = nullptr;
    // Every heart and store panel (the store, the no-heart dialog).
    std::function<void()> closeHeartPanels;
    // The store at its coins panel, without going through the tab bar again.
    std::function<void()> openStore;
    std::function<bool()> isStoreOpen;
    // The list page open over the categories, if any, goes.
    std::function<void()> destroyOpenList;

    void start() override;
    void update() override;

    void onHomeTabClicked();
    void onListTabClicked();
    void onStoreTabClicked();
    // A null ad shows nothing.
    void showNativeBannerAdDialog(MyNativeAd* nativeAdResponse, bool isTransparent);
    void showDialog(std::string mtitle, std::string mtext, std::string_view btnString, std::string_view micon,
                    std::function<void()> monclick);

    // The pane shown: TabbarScript::kHomeTab or kListTab.
    int pane() const { return pane_; }

private:
    void showPane(int pane);

    int pane_ = -1;
};

}  // namespace beatfall
