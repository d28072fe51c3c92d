/*
 * Drives a tabbed dialog with an info panel, a confirmation panel and a timed message over it.
 * Whether the dialog is open is read from the background node alone, so selectTab opens it and
 * closeAllPanels closes it by switching that node. The tab panels keep their own active flags
 * after closing, which is why shownTab asks isOpen first. update must run each frame for the
 * message to expire and the back key to work.
 */
#include "economy/HeartDialogScript.h"

#include "economy/StorePanel.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

bool shown(const Node* node) { return node != nullptr && node->activeSelf(); }

void show(Node* node, bool visible) {
    if (node != nullptr) node->setActive(visible);
}

void write(Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = PersianDigits::of(text);
}

}  // namespace

void HeartDialogScript::open(Tab tab) {
    if (goToStoreTab) goToStoreTab();
    showTab(tab);
}

void HeartDialogScript::showTab(Tab tab) {
    show(backItem, true);
    selectTab(tab);
}

void HeartDialogScript::selectTab(Tab tab) {
    show(bacground, true);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const bool chosen = i == static_cast<std::size_t>(tab);
        // tabSelected is read with the index of panels, so it needs at least as many entries. The
        // marker is set before the null check, so a tab without a panel still shows as chosen.
        show(tabSelected[i], chosen);
        if (panels[i] == nullptr) continue;
        Node& panel = panels[i]->node();
        const bool wasShown = panel.activeSelf();
        panel.setActive(chosen);
        // onShown is called only when the panel's own flag goes from hidden to shown, so choosing
        // the current tab again does not repeat it.
        if (chosen && !wasShown) panels[i]->onShown();
    }
}

void HeartDialogScript::closeAllPanels() {
    // Taken before the background is hidden, since isOpen would be false afterwards and `closed`
    // would never be called.
    const bool wasOpen = isOpen();
    show(heartConfirmationPanel, false);
    show(infoPanel, false);
    show(bacground, false);
    if (wasOpen && closed) closed();
}

bool HeartDialogScript::isOpen() const { return shown(bacground); }

std::optional<HeartDialogScript::Tab> HeartDialogScript::shownTab() const {
    if (!isOpen()) return std::nullopt;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (panels[i] != nullptr && panels[i]->node().activeSelf()) return static_cast<Tab>(i);
    }
    return std::nullopt;
}

bool HeartDialogScript::isShowingAnyAddtPanel() const {
    const std::optional<Tab> tab = shownTab();
    // With the dialog closed the optional is empty and equals neither tab, so the answer is false.
    return tab == Tab::Hearts || tab == Tab::Coins;
}

void HeartDialogScript::showNotEnoughCoins(std::int64_t coinsCountNeeded) {
    write(heartConfirmationPanel_Text, std::to_string(coinsCountNeeded) + " سکه کم دارید");
    show(heartConfirmationPanel, true);
}

void HeartDialogScript::onCloseHeartBuyConfirmationDialogClick() { show(heartConfirmationPanel, false); }

void HeartDialogScript::showMessage(const std::string& text) {
    write(messageText, text);
    show(messagePanel, true);
    messageLeft_ = kMessageSeconds;
}

void HeartDialogScript::showInfo(const std::string& titleText, const std::string& text,
                                 const std::optional<Sprite>& picture) {
    write(infoTitle, titleText);
    write(infoText, text);
    if (infoPicture != nullptr) {
        infoPicture->sprite = picture;
        infoPicture->setActive(picture.has_value());
    }
    show(infoPanel, true);
}

bool HeartDialogScript::isHeartAddPanelShown() { return isOpen(); }

void HeartDialogScript::closeHeartAddPanels() {
    // Closes one layer per call: a panel lying over the tabs goes first and the dialog stays open,
    // and the next call closes the dialog itself.
    if (shown(heartConfirmationPanel) || shown(infoPanel)) {
        show(heartConfirmationPanel, false);
        show(infoPanel, false);
        return;
    }
    if (isOpen()) closeAllPanels();
}

void HeartDialogScript::update() {
    // The countdown comes before the early returns below, so a message still disappears when this
    // dialog does not read the back key.
    if (messageLeft_ > 0) {
        messageLeft_ -= engine().time().deltaTime();
        if (messageLeft_ <= 0) show(messagePanel, false);
    }
    if (!readsBackKey || !engine().input().backPressed()) return;
    if (backKeyReadElsewhere && backKeyReadElsewhere()) return;
    if (isHeartAddPanelShown()) closeHeartAddPanels();
}

}  // namespace beatfall
