/*
 * Carries a tap on a store offer through to the wallet and the goods. buy charges the discounted
 * price and hands over the goods only once payCoins has succeeded; selectVisualItem goes round it
 * for skins already marked as owned.
 */
#include "economy/rules/StoreCheckout.h"

#include "economy/rules/HeartUtils.h"
#include "economy/rules/VisualItems.h"
#include "engine/Log.h"

namespace beatfall {
namespace {

// Gives what the offer sells; returns the message to show, if any.
std::string give(const StoreOffer& offer) {
    switch (offer.goods) {
        case StoreOffer::Goods::Hearts:
            HeartUtils::increaseHeart(offer.amount);
            return std::to_string(offer.amount) + " قلب اضافه شد";
        case StoreOffer::Goods::FastBoosters: HeartUtils::increaseFastBooster(offer.amount); return {};
        case StoreOffer::Goods::ShieldBoosters: HeartUtils::increaseShieldBooster(offer.amount); return {};
        case StoreOffer::Goods::ErrorBoosters: HeartUtils::increaseErrorBooster(offer.amount); return {};
        case StoreOffer::Goods::VisualItem:
            VisualItems::markOwned(offer.amount);
            VisualItems::setActiveItemId(offer.amount);
            return {};
        // buy turns this kind away before calling give; the case keeps the switch complete.
        case StoreOffer::Goods::FreeVideo: break;
    }
    return {};
}

}  // namespace

StoreCheckout::Outcome StoreCheckout::buy(const StoreOffer& offer) {
    if (offer.goods == StoreOffer::Goods::FreeVideo) {
        Log::warning("store: offer ", offer.id, " pays out after a video; it is not sold for coins");
        return {};
    }
    const std::int64_t price = offer.getPrice();
    if (!HeartUtils::payCoins(price, offer.analyticsItem)) {
        // With a price of 120 and 90 coins held, 30 are reported missing.
        return {.missingCoins = price - HeartUtils::getCoinCount()};
    }
    return {.done = true, .message = give(offer)};
}

StoreCheckout::Outcome StoreCheckout::selectVisualItem(const StoreOffer& offer) {
    // Asks for the mark, not isOwned: the default skin starts unmarked, so its first tap goes
    // through buy at price 0 and marks it.
    if (offer.goods == StoreOffer::Goods::VisualItem && VisualItems::isMarkedOwned(offer.amount)) {
        VisualItems::setActiveItemId(offer.amount);
        return {.done = true};
    }
    return buy(offer);
}

}  // namespace beatfall
