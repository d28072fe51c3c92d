/*
 * Takes a resume price from the wallet's coins, refusing zero, negative or unaffordable prices.
 */
#include "play/rules/CoinResume.h"

#include "economy/rules/HeartUtils.h"

namespace beatfall {

bool CoinResume::pay(std::int32_t price) {
    if (price <= 0 || HeartUtils::getCoinCount() < price) return false;
    HeartUtils::decreaseCoin(price);
    return true;
}

}  // namespace beatfall
