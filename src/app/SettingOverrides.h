#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Settings.h"

namespace beatfall {

// The `--set KEY=VALUE` overrides of a run, laid over the build settings. A key the game does not know is still
// set, but warned about with the known key closest to it: a mistyped key would otherwise change nothing, silently.
class SettingOverrides {
public:
    using Override = std::pair<std::string, std::string>;

    // Sets every override and returns one warning per key that is neither in `settings` beforehand nor among
    // `alsoKnown` (keys the game reads that the settings file need not hold).
    static std::vector<std::string> apply(Settings& settings, const std::vector<Override>& overrides,
                                          const std::vector<std::string>& alsoKnown);
    // The known key fewest edits away from `key`, letter case aside; the first of equals. Empty without keys.
    static std::optional<std::string> closestTo(std::string_view key, const std::vector<std::string>& known);
};

}  // namespace beatfall
