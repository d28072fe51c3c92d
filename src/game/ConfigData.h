#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace beatfall {

// The numbers the operators tune without a release: ad caps, coins per reward level, error allowances, heart
// refill, the video offer after a failure, shop prices and discounts, and the announcement text.
//
// Whether an answer was accepted during this run, and the announcement callback waiting for one, belong to the
// installed game context: a new context is a new run.
//
// The last configuration accepted from the content server is kept, as the exact text received, under
// "configDATA" in the encrypted preference store of the game context. Nothing is kept in memory: every
// getLastConfig() reads and parses the stored text again, so an answer accepted mid-run is in force at the next
// read. With nothing stored, or a stored text that does not parse, the defaults below apply.
class ConfigData {
public:
    static constexpr const char* kPreferenceKey = "configDATA";
    using DialogCallback = std::function<void(const std::string&)>;

    // Fields in the order of the JSON form; the initialisers are the built-in defaults.
    std::int32_t adLimitTimeAfterShowInSec = 600;
    std::int32_t adLimitIn1Hour = 10;
    std::int32_t adLimitIn24Hour = 10;
    std::int32_t adLimitTimeAfterShowMainPageInSec = 180;
    std::int32_t adLimitIn1HourMainPage = 12;
    std::int32_t adLimitIn24HourMainPage = 12;
    std::int32_t adLimitTimeAfterShowCoinInSec = 180;
    std::int32_t adLimitIn1HourCoin = 12;
    std::int32_t adLimitIn24HourCoin = 12;
    std::int32_t adLimitTimeAfterShowHeartInSec = 180;
    std::int32_t adLimitIn1HourHeart = 12;
    std::int32_t adLimitIn24HourHeart = 12;
    std::int32_t reward12 = 24;
    std::int32_t reward11 = 22;
    std::int32_t reward10 = 20;
    std::int32_t reward9 = 18;
    std::int32_t reward8 = 16;
    std::int32_t reward7 = 14;
    std::int32_t reward6 = 12;
    std::int32_t reward5 = 10;
    std::int32_t reward4 = 8;
    std::int32_t reward3 = 6;
    std::int32_t reward2 = 3;
    std::int32_t reward1 = 1;
    std::int32_t numberOfHeartAfterOneHour = 5;
    std::int32_t percentOfShowAddInError = 30;
    std::string dialog;
    std::int32_t errorLevel1Count = 3;
    std::int32_t errorLevel2Count = 2;
    std::int32_t errorLevel3Count = 1;
    std::int32_t errorLevel4Count = 1;
    std::int32_t errorBoosterCount = 3;
    std::int32_t heart10Price = 200;
    std::int32_t heart10Off = 0;
    std::int32_t heart35Price = 700;
    std::int32_t heart35Off = 0;
    std::int32_t heart60Price = 1200;
    std::int32_t heart60Off = 0;
    std::int32_t heart175Price = 3500;
    std::int32_t heart175Off = 0;
    std::int32_t fastBoosterPrice = 80;
    std::int32_t fastBoosterOff = 0;
    std::int32_t shieldBoosterPrice = 100;
    std::int32_t shieldBoosterOff = 0;
    std::int32_t errorBoosterPrice = 120;
    std::int32_t errorBoosterOff = 0;
    std::int32_t visualItemFlowerPrice = 300;
    std::int32_t visualItemFlowerOff = 100;
    std::int32_t visualItemIcePrice = 300;
    std::int32_t visualItemIceOff = 0;
    std::int32_t visualItemMoonPrice = 300;
    std::int32_t visualItemMoonOff = 0;
    std::int32_t visualItemPerspolicePrice = 500;
    std::int32_t visualItemPerspoliceOff = 0;
    std::int32_t visualItemSteghlalPrice = 500;
    std::int32_t visualItemSteghlalOff = 0;
    std::int32_t visualItemShikamPrice = 150;
    std::int32_t visualItemShikamOff = 0;
    std::int32_t visualItemHahahaPrice = 150;
    std::int32_t visualItemHahahaOff = 0;
    std::int32_t visualItemStarPrice = 250;
    std::int32_t visualItemStarOff = 0;
    std::int32_t visualItemNotePrice = 250;
    std::int32_t visualItemNoteOff = 0;
    std::int32_t visualItemBenzPrice = 500;
    std::int32_t visualItemBenzOff = 0;
    std::int32_t visualItemBMWPrice = 500;
    std::int32_t visualItemBMWOff = 0;
    std::int32_t visualItemSaiarakPrice = 350;
    std::int32_t visualItemSaiarakOff = 0;
    std::int32_t visualItemAnardooniPrice = 350;
    std::int32_t visualItemAnardooniOff = 0;
    std::int32_t visualItemGoldenSunPrice = 300;
    std::int32_t visualItemGoldenSunOff = 0;

    // The stored configuration parsed afresh, or the defaults (logged when the stored text is unusable).
    static ConfigData getLastConfig();
    // Offers the server's answer. Accepted, and stored unchanged, only when it parses and its heart60Price is
    // not 0 (a missing one counts as 0); then the announcement callback (if any) gets its dialog text. Returns whether
    // it was accepted. Never throws.
    static bool saveConfig(std::string_view text);
    // Delivers the announcement text once a configuration has been accepted during this run: at once if one
    // has, else when one is (replacing any callback given earlier). An empty callback does nothing.
    static void getDialogString(DialogCallback onLoad);
    static bool isLoaded();

    // Reads the JSON form: absent keys, null and values of the wrong kind (or beyond 32 bits) keep their defaults;
    // unknown keys are ignored. Throws ConfigFormatError when the text is not a JSON object.
    static ConfigData fromJson(std::string_view text);
    // Every field, in declared order, no white space.
    std::string toJson() const;

    bool operator==(const ConfigData&) const = default;

private:
    // This run's state, kept in the game context.
    struct RunState {
        bool loaded = false;
        DialogCallback onLoadDialog;
    };
    static RunState& runState();
    static void announce(const std::string& dialog);
};

}  // namespace beatfall
