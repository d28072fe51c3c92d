/*
 * Works out the failure dialog's offer from the price, draw() only supplying the chance that of()
 * compares.
 */
#include "play/rules/FailureOffer.h"

#include "engine/Random.h"

namespace beatfall {

FailureOffer FailureOffer::of(std::int32_t price, int draw, std::int32_t percentOfShowAddInError) {
    FailureOffer offer;
    if (price > kHighestCoinPrice) return offer;
    offer.coins = true;
    offer.priceText = "-" + std::to_string(price);
    // With a share of 30, draws 0 to 29 win: 30 of the 101 values.
    offer.video = price == kVideoPrice && draw < percentOfShowAddInError;
    return offer;
}

FailureOffer FailureOffer::draw(std::int32_t price, Random& random, std::int32_t percentOfShowAddInError) {
    const int drawn = price == kVideoPrice ? random.range(0, kDrawValues) : kDrawValues;
    return of(price, drawn, percentOfShowAddInError);
}

}  // namespace beatfall
