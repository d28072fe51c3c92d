/*
 * Builds the offers of the store's tabs from the configuration's prices and turns an offer into
 * the words its item shows. Offers carry the configured price and discount as they are; clamping
 * and rounding happen when StorePrice is asked, so the button, the badge and the checkout agree on
 * the same numbers. An offer's goods and amount decide what StoreCheckout gives for it.
 */
#include "economy/rules/StoreCatalogue.h"

#include <algorithm>
#include <array>

#include "game/ConfigData.h"

namespace beatfall {
namespace {

constexpr const char* kCoinsWord = " سکه";

// The pack size goes into the title, the amount given and the analytics name alike, so they cannot
// drift apart: 35 hearts are sold and reported as "Heart35".
StoreOffer heartPack(std::int32_t id, std::int32_t hearts, std::int32_t price, std::int32_t off) {
    return {.id = id,
            .titleStr = "بسته " + std::to_string(hearts) + " تایی",
            .goods = StoreOffer::Goods::Hearts,
            .amount = hearts,
            .offPercent = off,
            .beforOffPrice = price,
            .analyticsItem = "Heart" + std::to_string(hearts)};
}

StoreOffer boosterPack(std::int32_t id, const char* title, StoreOffer::Goods goods, std::int32_t amount,
                       std::int32_t price, std::int32_t off, const char* item) {
    // The badge is made from the amount, so 4 rockets show "+4". Heart packs leave that field
    // empty and name their size in the title.
    return {.id = id,
            .titleStr = title,
            .goods = goods,
            .amount = amount,
            .count = "+" + std::to_string(amount),
            .offPercent = off,
            .beforOffPrice = price,
            .analyticsItem = item};
}

}  // namespace

std::vector<StoreOffer> StoreCatalogue::heartOffers(const ConfigData& c) {
    // The video offer has goods of its own because StoreCheckout::buy refuses those; its price
    // stays 0, so the button reads as free.
    return {{.id = 0, .titleStr = "۱ قلب با مشاهده ویدیو", .goods = StoreOffer::Goods::FreeVideo, .amount = 1},
            heartPack(1, 10, c.heart10Price, c.heart10Off),
            heartPack(2, 35, c.heart35Price, c.heart35Off),
            heartPack(3, 60, c.heart60Price, c.heart60Off),
            heartPack(4, 175, c.heart175Price, c.heart175Off)};
}

std::vector<StoreOffer> StoreCatalogue::boosterOffers(const ConfigData& c) {
    using Goods = StoreOffer::Goods;
    // The ids 1 to 3 are the ones boosterInfo switches on; change them in both places, or an info
    // button describes another booster.
    return {
        boosterPack(1, "موشک", Goods::FastBoosters, 4, c.fastBoosterPrice, c.fastBoosterOff, "FastBooster"),
        boosterPack(2, "سپر ۵ ثانیه ای", Goods::ShieldBoosters, 5, c.shieldBoosterPrice, c.shieldBoosterOff,
                    "ShieldBooster"),
        boosterPack(3, "افزایش خطا", Goods::ErrorBoosters, 3, c.errorBoosterPrice, c.errorBoosterOff, "ErrorBooster")};
}

std::vector<StoreOffer> StoreCatalogue::visualItemOffers(const ConfigData& c) {
    struct Skin {
        const char* title;
        std::int32_t price;
        std::int32_t off;
    };
    // The position in this table is the skin's id: the second row becomes id 2. That id is what
    // the store keeps for owned and chosen skins, so moving a row would turn a bought skin into
    // another one. The row count must also match VisualItems::kItemCount, since ids above it are
    // not recorded.
    const std::array<Skin, 15> skins{{{"توپ", 0, 0},
                                      {"گل سنگم", c.visualItemFlowerPrice, c.visualItemFlowerOff},
                                      {"یخ", c.visualItemIcePrice, c.visualItemIceOff},
                                      {"ماه", c.visualItemMoonPrice, c.visualItemMoonOff},
                                      {"پرسپولیسته", c.visualItemPerspolicePrice, c.visualItemPerspoliceOff},
                                      {"استقلالته", c.visualItemSteghlalPrice, c.visualItemSteghlalOff},
                                      {"شیکم!", c.visualItemShikamPrice, c.visualItemShikamOff},
                                      {"هاهاها", c.visualItemHahahaPrice, c.visualItemHahahaOff},
                                      {"ستاره سربی", c.visualItemStarPrice, c.visualItemStarOff},
                                      {"نوت موسیقی", c.visualItemNotePrice, c.visualItemNoteOff},
                                      {"بنز", c.visualItemBenzPrice, c.visualItemBenzOff},
                                      {"BMW", c.visualItemBMWPrice, c.visualItemBMWOff},
                                      {"سیارک", c.visualItemSaiarakPrice, c.visualItemSaiarakOff},
                                      {"اناردونی", c.visualItemAnardooniPrice, c.visualItemAnardooniOff},
                                      {"خورشید طلایی!!!", c.visualItemGoldenSunPrice, c.visualItemGoldenSunOff}}};
    std::vector<StoreOffer> offers;
    for (std::int32_t id = 1; id <= static_cast<std::int32_t>(skins.size()); ++id) {
        const Skin& skin = skins[static_cast<std::size_t>(id - 1)];
        // The amount repeats the id because the checkout passes the amount, not the id, to
        // VisualItems.
        offers.push_back({.id = id,
                          .titleStr = skin.title,
                          .goods = StoreOffer::Goods::VisualItem,
                          .amount = id,
                          .offPercent = skin.off,
                          .beforOffPrice = skin.price,
                          .analyticsItem = "VisualItem" + std::to_string(id)});
    }
    return offers;
}

StoreOffer StoreCatalogue::freeCoinOffer() {
    return {.id = 0, .titleStr = "۲۰ سکه رایگان", .goods = StoreOffer::Goods::FreeVideo, .amount = 20};
}

std::string StoreCatalogue::buttonText(const StoreOffer& offer, bool owned) {
    const std::int64_t price = offer.getPrice();
    // Tested before the general free case, so a free skin offers to be activated rather than
    // reading as merely free. The price may reach 0 by rounding too: 1 coin at 50 percent off is
    // 50 / 100, which gives 0.
    if (offer.isVitualIcon() && (price == 0 || owned)) return "فعال کن!";
    if (price == 0) return "رایگان";
    return std::to_string(price) + kCoinsWord;
}

bool StoreCatalogue::showsOff(const StoreOffer& offer, bool owned) {
    // Uses the clamped discount, as the price does: a configured -5 counts as 0 and shows no
    // badge, while 130 shows as "100%".
    return StorePrice::clampedOff(offer.offPercent) != 0 && !owned;
}

std::string StoreCatalogue::offLabelText(const StoreOffer& offer) {
    return std::to_string(StorePrice::clampedOff(offer.offPercent)) + "%";
}

std::string StoreCatalogue::beforOffText(const StoreOffer& offer) {
    // A negative configured price reads as 0, the same floor getPrice applies, so the old price
    // and the button do not contradict each other.
    return std::to_string(std::max(offer.beforOffPrice, 0)) + kCoinsWord;
}

StoreCatalogue::BoosterInfo StoreCatalogue::boosterInfo(std::int32_t id, const ConfigData& c) {
    switch (id) {
        case 1:
            return {"موشک", "images/booster_fast_item",
                    "مرحله اول هر آهنگ رو سریع طی میکنه و بازی از مرحله ۲ شروع میشه.\n مثل موشک سه ستاره رو بگیر."};
        case 2:
            return {
                "سپر ۵ ثانیه ای", "images/booster_shield_item",
                "۵ ثانیه جلوی خطا رفتن توپ ها رو میگیره و لازم نیست توپ ها رو بزنی.\nبه درد جاهای سخت آهنگ میخوره."};
        case 3:
            // The only text here that depends on the configuration: the number of extra mistakes
            // is put into the sentence.
            return {"افزایش خطا", "images/booster_error_item",
                    "تعداد مجاز خطاها رو " + std::to_string(c.errorBoosterCount) +
                        " تا افزایش میده.\nبا خیال راحت تر بازی کن."};
        default: return {};
    }
}

}  // namespace beatfall
