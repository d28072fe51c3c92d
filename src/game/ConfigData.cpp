/*
 * Turns the JSON text of the tuning numbers into a ConfigData and back, and keeps the last
 * accepted text in the preference store. One table pairs JSON keys with integer members, and both
 * readObject and toJson walk it, so reading and writing agree on the names. A server answer passes
 * through saveConfig: parse, price check, read, store, mark the run as loaded, announce. Later
 * readers call getLastConfig, which parses the stored text again. saveConfig and getDialogString
 * meet in the RunState of the game context, which holds the loaded flag and the waiting callback.
 */
#include "game/ConfigData.h"

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/ConfigFormatError.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using IntField = std::int32_t ConfigData::*;

// The integer fields in declared order; "dialog" (the one text) sits between percentOfShowAddInError and
// errorLevel1Count.
constexpr std::array<std::pair<std::string_view, IntField>, 73> kIntFields{{
    {"adLimitTimeAfterShowInSec", &ConfigData::adLimitTimeAfterShowInSec},
    {"adLimitIn1Hour", &ConfigData::adLimitIn1Hour},
    {"adLimitIn24Hour", &ConfigData::adLimitIn24Hour},
    {"adLimitTimeAfterShowMainPageInSec", &ConfigData::adLimitTimeAfterShowMainPageInSec},
    {"adLimitIn1HourMainPage", &ConfigData::adLimitIn1HourMainPage},
    {"adLimitIn24HourMainPage", &ConfigData::adLimitIn24HourMainPage},
    {"adLimitTimeAfterShowCoinInSec", &ConfigData::adLimitTimeAfterShowCoinInSec},
    {"adLimitIn1HourCoin", &ConfigData::adLimitIn1HourCoin},
    {"adLimitIn24HourCoin", &ConfigData::adLimitIn24HourCoin},
    {"adLimitTimeAfterShowHeartInSec", &ConfigData::adLimitTimeAfterShowHeartInSec},
    {"adLimitIn1HourHeart", &ConfigData::adLimitIn1HourHeart},
    {"adLimitIn24HourHeart", &ConfigData::adLimitIn24HourHeart},
    {"reward12", &ConfigData::reward12},
    {"reward11", &ConfigData::reward11},
    {"reward10", &ConfigData::reward10},
    {"reward9", &ConfigData::reward9},
    {"reward8", &ConfigData::reward8},
    {"reward7", &ConfigData::reward7},
    {"reward6", &ConfigData::reward6},
    {"reward5", &ConfigData::reward5},
    {"reward4", &ConfigData::reward4},
    {"reward3", &ConfigData::reward3},
    {"reward2", &ConfigData::reward2},
    {"reward1", &ConfigData::reward1},
    {"numberOfHeartAfterOneHour", &ConfigData::numberOfHeartAfterOneHour},
    {"percentOfShowAddInError", &ConfigData::percentOfShowAddInError},
    {"errorLevel1Count", &ConfigData::errorLevel1Count},
    {"errorLevel2Count", &ConfigData::errorLevel2Count},
    {"errorLevel3Count", &ConfigData::errorLevel3Count},
    {"errorLevel4Count", &ConfigData::errorLevel4Count},
    {"errorBoosterCount", &ConfigData::errorBoosterCount},
    {"heart10Price", &ConfigData::heart10Price},
    {"heart10Off", &ConfigData::heart10Off},
    {"heart35Price", &ConfigData::heart35Price},
    {"heart35Off", &ConfigData::heart35Off},
    {"heart60Price", &ConfigData::heart60Price},
    {"heart60Off", &ConfigData::heart60Off},
    {"heart175Price", &ConfigData::heart175Price},
    {"heart175Off", &ConfigData::heart175Off},
    {"fastBoosterPrice", &ConfigData::fastBoosterPrice},
    {"fastBoosterOff", &ConfigData::fastBoosterOff},
    {"shieldBoosterPrice", &ConfigData::shieldBoosterPrice},
    {"shieldBoosterOff", &ConfigData::shieldBoosterOff},
    {"errorBoosterPrice", &ConfigData::errorBoosterPrice},
    {"errorBoosterOff", &ConfigData::errorBoosterOff},
    {"visualItemFlowerPrice", &ConfigData::visualItemFlowerPrice},
    {"visualItemFlowerOff", &ConfigData::visualItemFlowerOff},
    {"visualItemIcePrice", &ConfigData::visualItemIcePrice},
    {"visualItemIceOff", &ConfigData::visualItemIceOff},
    {"visualItemMoonPrice", &ConfigData::visualItemMoonPrice},
    {"visualItemMoonOff", &ConfigData::visualItemMoonOff},
    {"visualItemPerspolicePrice", &ConfigData::visualItemPerspolicePrice},
    {"visualItemPerspoliceOff", &ConfigData::visualItemPerspoliceOff},
    {"visualItemSteghlalPrice", &ConfigData::visualItemSteghlalPrice},
    {"visualItemSteghlalOff", &ConfigData::visualItemSteghlalOff},
    {"visualItemShikamPrice", &ConfigData::visualItemShikamPrice},
    {"visualItemShikamOff", &ConfigData::visualItemShikamOff},
    {"visualItemHahahaPrice", &ConfigData::visualItemHahahaPrice},
    {"visualItemHahahaOff", &ConfigData::visualItemHahahaOff},
    {"visualItemStarPrice", &ConfigData::visualItemStarPrice},
    {"visualItemStarOff", &ConfigData::visualItemStarOff},
    {"visualItemNotePrice", &ConfigData::visualItemNotePrice},
    {"visualItemNoteOff", &ConfigData::visualItemNoteOff},
    {"visualItemBenzPrice", &ConfigData::visualItemBenzPrice},
    {"visualItemBenzOff", &ConfigData::visualItemBenzOff},
    {"visualItemBMWPrice", &ConfigData::visualItemBMWPrice},
    {"visualItemBMWOff", &ConfigData::visualItemBMWOff},
    {"visualItemSaiarakPrice", &ConfigData::visualItemSaiarakPrice},
    {"visualItemSaiarakOff", &ConfigData::visualItemSaiarakOff},
    {"visualItemAnardooniPrice", &ConfigData::visualItemAnardooniPrice},
    {"visualItemAnardooniOff", &ConfigData::visualItemAnardooniOff},
    {"visualItemGoldenSunPrice", &ConfigData::visualItemGoldenSunPrice},
    {"visualItemGoldenSunOff", &ConfigData::visualItemGoldenSunOff},
}};
// The text member does not fit a table of integer members, so toJson slips it in right after the
// key named below. kFieldBeforeDialog must equal a key of kIntFields, or the dialog would be left
// out of the output.
constexpr std::string_view kDialogKey = "dialog";
constexpr std::string_view kFieldBeforeDialog = "percentOfShowAddInError";

// An integer that fits in 32 bits, written as an integer or as a number with no fraction (1200.0).
std::optional<std::int32_t> int32From(const Json& value) {
    // Both bounds are exact as doubles, so the inclusive comparison further down loses nothing at
    // either end.
    constexpr auto lowest = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto highest = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and a
    // huge one read as int64 could wrap into range. 3000000000 takes this branch, exceeds
    // 2147483647 and ends as nullopt.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value.is_number_float()) {
        double number = value.get<double>();
        // The range test must precede the cast, since converting an out-of-range double to an
        // integer is undefined. 1200.0 passes as 1200; 1200.5 differs from its truncation, 1200,
        // and is refused.
        if (std::isfinite(number) && number == std::trunc(number) && number >= lowest && number <= highest) {
            return static_cast<std::int32_t>(number);
        }
    }
    return std::nullopt;
}

// A number is shown by its value, anything else only by its type, so a long text or a nested
// object is not copied into a message.
std::string describe(const Json& value) {
    return value.is_number() ? value.dump() : std::string("a ") + value.type_name();
}

std::string storedText() { return GameContext::current().store().getString(ConfigData::kPreferenceKey, ""); }

// Parsing runs with exceptions switched off: bad JSON comes back as a discarded value and becomes
// a ConfigFormatError here, the same type as for JSON that is no object.
Json parseObject(std::string_view text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) throw ConfigFormatError("the configuration is not valid JSON");
    if (!parsed.is_object()) throw ConfigFormatError("the configuration is " + describe(parsed) + ", not an object");
    return parsed;
}

// Starts from the built-in defaults and overwrites only the members that have a usable value, so a
// bad key costs no more than itself: with "reward1": "x" a warning is logged and reward1 stays 1.
// An integer member left out of kIntFields would be neither read here nor written by toJson.
ConfigData readObject(const Json& parsed) {
    ConfigData config;
    for (const auto& [key, field] : kIntFields) {
        auto found = parsed.find(key);
        if (found == parsed.end() || found->is_null()) continue;
        if (auto number = int32From(*found)) {
            config.*field = *number;
        } else {
            Log::warning("ConfigData: \"", key, "\" holds ", describe(*found), "; keeping ", config.*field);
        }
    }
    auto dialog = parsed.find(kDialogKey);
    if (dialog != parsed.end() && !dialog->is_null()) {
        if (dialog->is_string()) {
            config.dialog = dialog->get<std::string>();
        } else {
            Log::warning("ConfigData: \"dialog\" holds ", describe(*dialog), "; keeping it empty");
        }
    }
    return config;
}

// The server marks a real answer with a price: an answer without a usable, non-zero heart60Price is not one.
bool carriesHeart60Price(const Json& parsed) {
    auto found = parsed.find("heart60Price");
    if (found == parsed.end()) return false;
    // The check looks at the JSON, not at a finished ConfigData, where a missing or unusable price
    // would already read as the default 1200. Null, text, 1200.5 and 0 are all refused here.
    auto price = int32From(*found);
    return price.has_value() && *price != 0;
}

}  // namespace

ConfigData ConfigData::fromJson(std::string_view text) { return readObject(parseObject(text)); }

// The ordered JSON type keeps keys as inserted, where the plain one would sort them. fromJson
// reads the result back to an equal object, except that invalid UTF-8 in the dialog comes out as
// replacement characters.
std::string ConfigData::toJson() const {
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, field] : kIntFields) {
        out[std::string(key)] = this->*field;
        if (key == kFieldBeforeDialog) out[std::string(kDialogKey)] = dialog;
    }
    // Announcements are typed by people: a bad byte must not make the record unwritable.
    return out.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

ConfigData ConfigData::getLastConfig() {
    try {
        std::string text = storedText();
        // Empty text would fail in parseObject and be logged as an error, so a device with nothing
        // stored leaves here quietly.
        if (text.empty()) return ConfigData{};
        return fromJson(text);
    } catch (const std::exception& error) {
        Log::error("ConfigData: the stored configuration cannot be used (", error.what(), "); using the defaults");
        return ConfigData{};
    }
}

bool ConfigData::saveConfig(std::string_view text) {
    try {
        if (text.empty()) return false;
        const Json parsed = parseObject(text);
        if (!carriesHeart60Price(parsed)) {
            Log::debug("ConfigData: an answer without heart60Price is ignored");
            return false;
        }
        const ConfigData config = readObject(parsed);
        // Stored only after the whole answer has been read. If storing throws, the flag below
        // stays as it was and no callback runs.
        GameContext::current().store().setString(kPreferenceKey, text);
        // Set before announce: a callback that calls getDialogString again is then answered at
        // once, instead of replacing the function object that is still running.
        runState().loaded = true;
        announce(config.dialog);
        return true;
    } catch (const std::exception& error) {
        Log::error("ConfigData: the configuration answer was not accepted (", error.what(), ")");
        return false;
    }
}

ConfigData::RunState& ConfigData::runState() { return GameContext::current().state<RunState>(); }

// A standard exception from the callback stops here, so saveConfig still returns true for a text
// it has already stored. The callback is not cleared after the call, so each later accepted answer
// in the same run reaches it again.
void ConfigData::announce(const std::string& dialog) {
    const DialogCallback& onLoadDialog = runState().onLoadDialog;
    if (!onLoadDialog) return;
    try {
        onLoadDialog(dialog);
    } catch (const std::exception& error) {
        Log::error("ConfigData: the announcement callback failed (", error.what(), ")");
    }
}

void ConfigData::getDialogString(DialogCallback onLoad) {
    if (!onLoad) return;
    RunState& state = runState();
    if (state.loaded) {
        // The run state holds no text, so the dialog is read back from the store. A callback
        // served here is not kept and hears of no later answer; what it throws goes to the caller,
        // unlike in announce.
        onLoad(getLastConfig().dialog);
        return;
    }
    state.onLoadDialog = std::move(onLoad);
}

bool ConfigData::isLoaded() { return runState().loaded; }

}  // namespace beatfall
