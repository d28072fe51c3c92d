/*
 * Switches the menu between its home and list panes and passes dialog and store requests on to the
 * views bound to it. start() picks the first pane from a flag kept in the game context, and the
 * tab handlers lead to showPane(), which alone sets pane_. The store is not a pane: opening it
 * leaves pane_ as it was, and update() uses that to put the tab bar's mark back.
 */
#include "shell/MenuPageScript.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "shell/CustomDialogScript.h"
#include "shell/IntroAudioScript.h"
#include "shell/NativeAdDialogScript.h"
#include "shell/TabbarScript.h"

namespace beatfall {
namespace {

// Lives in the game context and not in the page, so the flags outlast one menu and reach the next.
struct MenuPageState {
    bool openInList = false;
    bool opensAfterPlay = false;
};

void startMenuMusic() {
    if (IntroAudioScript* music = IntroAudioScript::Instance()) music->PlayMusic();
}

}  // namespace

// Returns a reference into the context's state, so callers set the flag by assigning to it. A
// context must be installed.
bool& MenuPageScript::openInList() { return GameContext::current().state<MenuPageState>().openInList; }
bool& MenuPageScript::opensAfterPlay() { return GameContext::current().state<MenuPageState>().opensAfterPlay; }

void MenuPageScript::start() {
    startMenuMusic();
    // A store that fails to write is only logged; the menu must still open its pane.
    try {
        GameContext::current().store().setInt(PREF_TUTORIAL, 1);
    } catch (const std::exception& error) {
        Log::error("cannot note that the menu was reached: ", error.what());
    }
    if (openInList()) {
        // The page's own handler runs first and needs no tab bar, so a pane is set even when none
        // is bound.
        onListTabClicked();
        if (tabbarScript != nullptr) tabbarScript->onListTabClickedFormCode();
    } else {
        onHomeTabClicked();
        if (tabbarScript != nullptr) tabbarScript->onHomeTabClicked();
    }
}

// The store is a dialog over the pane: once it has been closed by its own back button or the back key, the tab
// bar marks the pane that shows again.
void MenuPageScript::update() {
    if (tabbarScript == nullptr || tabbarScript->selected() != TabbarScript::kStoreTab) return;
    // pane_ is -1 until the first showPane(), and there is no tab to mark for that.
    if (isStoreOpen && !isStoreOpen() && pane_ >= 0) tabbarScript->synchUi(pane_);
}

void MenuPageScript::onHomeTabClicked() {
    startMenuMusic();
    showPane(TabbarScript::kHomeTab);
}

void MenuPageScript::onListTabClicked() {
    startMenuMusic();
    showPane(TabbarScript::kListTab);
}

void MenuPageScript::onStoreTabClicked() {
    if (openStore) openStore();
}

void MenuPageScript::showPane(int pane) {
    pane_ = pane;
    if (home != nullptr) home->setActive(pane == TabbarScript::kHomeTab);
    // Runs even when the pane stays the same, so pressing the list tab with a list page open goes
    // back to the categories.
    if (destroyOpenList) destroyOpenList();
    if (categories != nullptr) categories->setActive(pane == TabbarScript::kListTab);
    if (closeHeartPanels) closeHeartPanels();
}

void MenuPageScript::showNativeBannerAdDialog(MyNativeAd* nativeAdResponse, bool isTransparent) {
    if (nativeAdResponse == nullptr || nativeAdDialogScript == nullptr) return;
    nativeAdDialogScript->showAd(nativeAdResponse, isTransparent);
}

void MenuPageScript::showDialog(std::string mtitle, std::string mtext, std::string_view btnString,
                                std::string_view micon, std::function<void()> monclick) {
    // Without a dialog the message is dropped and monclick does not run; only the title reaches
    // the log.
    if (customDialogScript == nullptr) {
        Log::warning("the menu has no message dialog: ", mtitle);
        return;
    }
    customDialogScript->show(std::move(mtitle), std::move(mtext), btnString, micon, std::move(monclick));
}

}  // namespace beatfall
