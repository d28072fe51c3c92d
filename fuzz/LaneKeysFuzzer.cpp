// The player's lane keys are stored as text ("DFJK") and may come back altered. Whatever the text, a lane count
// ends up with exactly as many different keys as lanes, each one a lane may take: the stored keys when they are
// that, and otherwise the ones it had.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Settings.h"
#include "game/LaneKeys.h"

using beatfall::LaneKeys;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string stored(fuzz::textOf(data, size));
    for (int lanes = LaneKeys::kMinLanes; lanes <= LaneKeys::kMaxLanes; ++lanes) {
        LaneKeys keys{beatfall::Settings{}};
        const std::vector<std::string> before = keys.keysFor(lanes);
        const bool used = keys.useKeys(lanes, stored);
        const std::vector<std::string>& after = keys.keysFor(lanes);
        fuzz::check(static_cast<int>(after.size()) == lanes, "as many keys as lanes");
        for (const std::string& key : after) {
            fuzz::check(LaneKeys::isLaneKey(key), "only keys a lane may take");
            fuzz::check(std::count(after.begin(), after.end(), key) == 1, "no key on two lanes");
        }
        if (!used) fuzz::check(after == before, "refused text leaves the keys as they were");
    }
    return 0;
}
