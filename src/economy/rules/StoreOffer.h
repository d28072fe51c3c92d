#pragma once

#include <cstdint>
#include <string>

#include "economy/rules/StorePrice.h"

namespace beatfall {

// One offer on a store tab, as the tab's item shows it and as the checkout sells it.
struct StoreOffer {
    enum class Goods { FreeVideo, Hearts, FastBoosters, ShieldBoosters, ErrorBoosters, VisualItem };

    std::int32_t id = 0;
    std::string titleStr;
    Goods goods = Goods::Hearts;
    // Hearts or boosters given; for a visual item, its skin id.
    std::int32_t amount = 0;
    // The amount badge ("+4"); empty for none.
    std::string count;
    std::int32_t offPercent = 0;
    std::int32_t beforOffPrice = 0;
    // The item name analytics hear when it is bought; empty for the free video.
    std::string analyticsItem;

    std::int64_t getPrice() const { return StorePrice::getPrice(offPercent, beforOffPrice); }
    bool isVitualIcon() const { return goods == Goods::VisualItem; }
};

}  // namespace beatfall
