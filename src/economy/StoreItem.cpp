/*
 * Draws one store row from an offer and passes its taps to the owning panel by offer id. setData
 * fills the texts and flags, and the show methods then derive from those flags which nodes are
 * visible, so a row can switch between loading, plain and chosen looks without its offer. Node
 * pointers may be null, and such parts are skipped.
 */
#include "economy/StoreItem.h"

#include "economy/StorePanel.h"
#include "economy/rules/StoreCatalogue.h"
#include "engine/Node.h"
#include "game/PersianDigits.h"

namespace beatfall {
namespace {

void show(Node* node, bool shown) {
    if (node != nullptr) node->setActive(shown);
}

void write(Node* node, const std::string& text) {
    if (node != nullptr && node->label) node->label->text = PersianDigits::of(text);
}

}  // namespace

void StoreItem::setData(const StoreOffer& offer, bool isBuyed) {
    id = offer.id;
    isVitualIcon = offer.isVitualIcon();
    write(title, offer.titleStr);
    hasCount = !offer.count.empty();
    write(countText, offer.count);
    write(btnTitle, StoreCatalogue::buttonText(offer, isBuyed));
    showOff = StoreCatalogue::showsOff(offer, isBuyed);
    write(offLabelText, StoreCatalogue::offLabelText(offer));
    write(btnSubtitle, StoreCatalogue::beforOffText(offer));
    isActive = false;
    // The flags set above must be in place by now, because showPrimary picks the icon, the count
    // badge and the discount from them.
    showPrimary();
    setDisActive();
}

void StoreItem::setDisActive() {
    isActive = false;
    showLookParts();
    if (bg != nullptr && bg->sprite) bg->sprite->color = unSelectedBg;
}

void StoreItem::setActive() {
    isActive = true;
    showLookParts();
    if (bg != nullptr && bg->sprite) bg->sprite->color = selectedBg;
}

// Hides the parts but leaves the flags alone, so showPrimary can rebuild the row from them
// afterwards.
void StoreItem::showLoading() {
    show(loading, true);
    for (Node* part : {generalItemIcon, vitualItemIcon, title, countBg, activeIcon, btn, offLabel, btnSubtitle}) {
        show(part, false);
    }
}

void StoreItem::showPrimary() {
    show(loading, false);
    show(generalItemIcon, !isVitualIcon);
    show(vitualItemIcon, isVitualIcon);
    show(countBg, hasCount);
    show(info, hasCount);
    showLookParts();
}

// Sets the parts that depend on isActive. With showOff true, a plain row shows the discount badge
// and the subtitle; once chosen, it hides both along with the button.
void StoreItem::showLookParts() {
    show(title, true);
    show(activeIcon, isActive);
    show(btn, !isActive);
    show(offLabel, showOff && !isActive);
    show(btnSubtitle, showOff && !isActive);
}

void StoreItem::setPriceString(const std::string& text) { write(btnTitle, text); }

void StoreItem::onBuyClicked() {
    if (storePanel != nullptr) storePanel->itemSelected(id);
}

void StoreItem::onInfoClicked() {
    if (storePanel != nullptr) storePanel->infoSelected(id);
}

}  // namespace beatfall
