/*
 * Runs one store tab: it pairs offers with rows, turns taps into purchases, skin choices or video
 * requests, and keeps the number labels in step with the wallet. setUp must come first, as it
 * links the rows to the panel and subscribes to wallet changes. From then on a wallet change sets
 * new targets for the counters, and update moves them each frame and writes the labels. The free
 * video's state exists on the coins and hearts tabs, and its button text is read again whenever
 * that state may have changed.
 */
#include "economy/StorePanel.h"

#include "economy/HeartDialogScript.h"
#include "economy/StoreItem.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/StoreCatalogue.h"
#include "economy/rules/StoreCheckout.h"
#include "economy/rules/VisualItems.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/PlayerTexts.h"
#include "shell/rules/MyRewardedAdLoader.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

constexpr std::size_t kCoinLabel = 0;

}  // namespace

void StorePanel::setUp(Kind kind, std::vector<StoreOffer> offers, std::vector<StoreItem*> items) {
    kind_ = kind;
    offers_ = std::move(offers);
    items_ = std::move(items);
    // A row reports its taps through this pointer; without it they are dropped. The rows belong to
    // the caller and must not be null.
    for (StoreItem* item : items_) item->storePanel = this;
    // Created before setItems, which asks it for the button text. On the boosters and items tabs
    // it stays empty, and the code below tests for that.
    if (kind_ == Kind::Coins) freeVideo_.emplace(StoreFreeVideo::Reward::Coins);
    if (kind_ == Kind::Hearts) freeVideo_.emplace(StoreFreeVideo::Reward::Heart);
    setItems();
    // Jumps to the current amounts first, so the labels don't count up from zero when the tab is
    // set up; later wallet changes are counted.
    followWallet(false);
    walletSubscription_ = HeartUtils::countsChanged().subscribe([this] { followWallet(true); });
}

void StorePanel::onDestroy() { walletSubscription_.cancel(); }

void StorePanel::setItems() {
    // Stops at the shorter list, so spare offers or spare rows are left untouched.
    for (std::size_t i = 0; i < offers_.size() && i < items_.size(); ++i) {
        const StoreOffer& offer = offers_[i];
        const bool owned = offer.isVitualIcon() && VisualItems::isOwned(offer.amount);
        items_[i]->setData(offer, owned);
        if (freeVideo_ && offer.goods == StoreOffer::Goods::FreeVideo) {
            // Must follow setData, which has just written the catalogue's text on the same button.
            items_[i]->setPriceString(freeVideo_->buttonText());
        }
    }
    // setData leaves each row plain, so the chosen skin has to be marked again.
    if (kind_ == Kind::Items) updateUI();
}

void StorePanel::updateUI() {
    const std::int32_t active = VisualItems::getActiveItemId();
    // Clearing every row first keeps at most one marked. If the active id has no row here, none is
    // marked.
    for (StoreItem* item : items_) item->setDisActive();
    if (StoreItem* chosen = itemOf(active)) chosen->setActive();
}

void StorePanel::itemSelected(std::int32_t id) {
    const StoreOffer* offer = offerOf(id);
    StoreItem* item = itemOf(id);
    if (offer == nullptr || item == nullptr) return;
    if (offer->goods == StoreOffer::Goods::FreeVideo) {
        // A tap that the free video's state turns down does nothing, and no request is sent.
        if (freeVideo_ && freeVideo_->tap()) requestVideo(*item);
        return;
    }
    const StoreCheckout::Outcome outcome =
        kind_ == Kind::Items ? StoreCheckout::selectVisualItem(*offer) : StoreCheckout::buy(*offer);
    // A purchase that did not go through ends here, before any message or change to the row; the
    // dialog gets the number of missing coins.
    if (!outcome.done) {
        if (dialog != nullptr) dialog->showNotEnoughCoins(outcome.missingCoins);
        return;
    }
    if (!outcome.message.empty() && dialog != nullptr) dialog->showMessage(outcome.message);
    if (kind_ == Kind::Items) {
        // Redraws the row as owned. This also clears its chosen look, so updateUI has to come
        // after it.
        item->setData(*offer, true);
        updateUI();
    }
}

void StorePanel::infoSelected(std::int32_t id) {
    if (kind_ != Kind::Boosters || dialog == nullptr) return;
    const StoreCatalogue::BoosterInfo info = StoreCatalogue::boosterInfo(id, ConfigData::getLastConfig());
    // An empty title means there is no info for this id, so no panel opens.
    if (info.title.empty()) return;
    // The booster's picture as its row in this tab draws it.
    const StoreItem* item = itemOf(id);
    const Node* icon = item != nullptr ? item->generalItemIcon : nullptr;
    dialog->showInfo(info.title, info.text, icon != nullptr ? icon->sprite : std::nullopt);
}

void StorePanel::requestVideo(StoreItem& item) {
    item.showLoading();
    // The answer comes back later, so the callbacks keep the id and look the row up again instead
    // of holding the reference.
    const std::int32_t id = item.id;
    auto restore = [this, id] {
        if (StoreItem* shown = itemOf(id)) {
            shown->showPrimary();
            if (freeVideo_) shown->setPriceString(freeVideo_->buttonText());
        }
    };
    MyRewardedAdLoader::load(
        videoPlacement,
        [this, restore] {
            // The state is told of the outcome before restore runs, because restore reads the
            // button text from that state. The two other answers keep the same order.
            const std::string message = freeVideo_->onWatched();
            restore();
            if (dialog != nullptr) dialog->showMessage(message);
        },
        [this, restore] {
            freeVideo_->onClosed();
            restore();
        },
        [this, restore] {
            freeVideo_->onNoVideo();
            restore();
            if (toast) toast(PlayerTexts::kTryAgain);
        },
        &adOwner_);
}

void StorePanel::onShown() {
    followWallet(false);
    if (!freeVideo_) return;
    freeVideo_->checkAdTimer();
    wasLocked_ = !freeVideo_->cap().canLoadAd();
    setItems();
}

void StorePanel::update() {
    const double seconds = engine().time().frameTime();
    if (engine().input().focusGained()) onShown();
    // Not stepped while a video is loading, since setItems would put the row back to its normal
    // look in the middle of the request.
    if (freeVideo_ && !freeVideo_->isLoading()) {
        const bool ready = freeVideo_->frame(seconds);
        if (ready) {
            setItems();
        } else if (!freeVideo_->cap().canLoadAd()) {
            // While the cap is closed the text is refreshed each frame. The row is found by offer
            // id 0, so the free video's offer has to carry that id.
            if (StoreItem* item = itemOf(0)) item->setPriceString(freeVideo_->buttonText());
        }
    }
    for (std::size_t label = 0; label < counters_.size(); ++label) {
        if (!counters_[label].isCounting()) continue;
        counters_[label].advance(seconds);
        if (Node* text = counterLabel(label); text != nullptr && text->label) {
            text->label->text = PersianDigits::of(counters_[label].value());
        }
    }
}

// With counting, this sets just the target and update writes the text over the next frames;
// without it, the value and the text change at once. Labels this tab lacks are skipped.
void StorePanel::followWallet(bool counting) {
    for (std::size_t label = 0; label < counters_.size(); ++label) {
        Node* text = counterLabel(label);
        if (text == nullptr) continue;
        if (counting) {
            counters_[label].countTo(walletValue(label));
        } else {
            counters_[label].jumpTo(walletValue(label));
            if (text->label) text->label->text = PersianDigits::of(counters_[label].value());
        }
    }
}

std::int64_t StorePanel::walletValue(std::size_t label) const {
    switch (label) {
        case kCoinLabel: return HeartUtils::getCoinCount();
        case 1: return HeartUtils::getFastBoosterCount();
        case 2: return HeartUtils::getShieldBoosterCount();
        default: return HeartUtils::getErrorBoosterCount();
    }
}

Node* StorePanel::counterLabel(std::size_t label) const {
    // Label 0 is the coins, so labels 1 to 3 map to booster texts 0 to 2. The coin case must be
    // split off first, because 0 - 1 would wrap in an unsigned index.
    return label == kCoinLabel ? coinCountText : boosterCountTexts[label - 1];
}

const StoreOffer* StorePanel::offerOf(std::int32_t id) const {
    for (const StoreOffer& offer : offers_) {
        if (offer.id == id) return &offer;
    }
    return nullptr;
}

// Finds the row through its offer's index: with offer ids 5 and 9, itemOf(9) returns items_[1].
// The first match wins, and an unknown id gives null.
StoreItem* StorePanel::itemOf(std::int32_t id) const {
    for (std::size_t i = 0; i < offers_.size() && i < items_.size(); ++i) {
        if (offers_[i].id == id) return items_[i];
    }
    return nullptr;
}

}  // namespace beatfall
