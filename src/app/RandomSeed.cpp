/*
 * Settles the number the engine's random choices start from. A seed given in the settings is
 * parsed strictly and returned before the mode is looked at; otherwise the mode picks between the
 * constant and a newly mixed one. Each answer carries a word on its origin.
 */
#include "app/RandomSeed.h"

#include <charconv>
#include <chrono>
#include <random>
#include <string>

#include "engine/Settings.h"

namespace beatfall {

namespace {

// SplitMix64's finaliser: spreads the clock's few changing low bits over the whole word.
std::uint64_t mix(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27U)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31U);
}

}  // namespace

RandomSeed::Choice RandomSeed::choose(const Settings& settings, Mode mode) {
    if (settings.has(kSetting)) {
        const std::string text = settings.text(kSetting);
        std::uint64_t seed = 0;
        // from_chars takes no leading space or plus sign, and a minus sign fails for an unsigned
        // type. It stops at the first non-digit, so "12x" parses as 12 with end short of the text;
        // the check on end refuses that.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            throw SettingsError("setting randomSeed needs a whole number from 0 to 18446744073709551615, not \"" +
                                text + "\"");
        }
        return {seed, "setting randomSeed"};
    }
    if (mode == Mode::Fixed) return {kFixed, "fixed"};
    return {fresh(), "fresh"};
}

std::uint64_t RandomSeed::fresh() {
    std::random_device device;
    // random_device gives 32 bits a call, so one draw is shifted into the high half to fill all
    // 64.
    const std::uint64_t entropy = (static_cast<std::uint64_t>(device()) << 32U) ^ device();
    const auto clock = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    return mix(entropy ^ mix(clock));
}

}  // namespace beatfall
