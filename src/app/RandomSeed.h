#pragma once

#include <cstdint>
#include <string_view>

namespace beatfall {

class Settings;

// Picks the seed of the engine's Random at start. A player's game gets a fresh seed each launch so lanes and
// palettes vary; autoplay and tests keep a fixed one so their results can be compared run to run. The
// `randomSeed` setting (e.g. `--set randomSeed=N`) wins everywhere, which is how an odd run is replayed.
class RandomSeed {
public:
    enum class Mode { Fresh, Fixed };
    static constexpr std::uint64_t kFixed = 1;
    static constexpr std::string_view kSetting = "randomSeed";

    struct Choice {
        std::uint64_t seed;
        std::string_view origin;  // for the log: where the seed came from
    };

    // Throws SettingsError when `randomSeed` is set but is not a whole number.
    static Choice choose(const Settings& settings, Mode mode);
    // A seed from the system's entropy mixed with the clock, so that even a deterministic random_device (some
    // platforms have one) gives different launches different seeds.
    static std::uint64_t fresh();
};

}  // namespace beatfall
