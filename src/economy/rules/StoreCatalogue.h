#pragma once

#include <string>
#include <vector>

#include "economy/rules/StoreOffer.h"

namespace beatfall {

class ConfigData;

// The offers of the store's tabs with their prices from the configuration, and the words their items show. The
// tabs read the configuration once, when they are made.
class StoreCatalogue {
public:
    static std::vector<StoreOffer> heartOffers(const ConfigData& config);
    static std::vector<StoreOffer> boosterOffers(const ConfigData& config);
    // The fifteen circle skins, id 1 (the default circles) free.
    static std::vector<StoreOffer> visualItemOffers(const ConfigData& config);
    // The coins tab's one offer: 20 coins for a video.
    static StoreOffer freeCoinOffer();

    // The buy button's text: "فعال کن!" for a free or owned visual item, "رایگان" for any other free offer,
    // otherwise the price followed by " سکه".
    static std::string buttonText(const StoreOffer& offer, bool owned);
    // The discount badge shows on a discounted offer not yet owned.
    static bool showsOff(const StoreOffer& offer, bool owned);
    static std::string offLabelText(const StoreOffer& offer);
    static std::string beforOffText(const StoreOffer& offer);

    // What a booster's info button tells: its title, its picture's resource and two lines of text. Empty for an
    // id that is no booster offer.
    struct BoosterInfo {
        std::string title;
        std::string picture;
        std::string text;
    };
    static BoosterInfo boosterInfo(std::int32_t id, const ConfigData& config);
};

}  // namespace beatfall
