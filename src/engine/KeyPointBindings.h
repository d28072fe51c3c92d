#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

// A key that, while held, is a finger held on a point of the world.
struct KeyPointBinding {
    // The physical key, named as on a US keyboard ("D", "7", ";"), so it stays put under any layout.
    std::string key;
    Vec2 worldPosition;

    bool operator==(const KeyPointBinding&) const = default;
};

// Keys a screen lets the player hold in place of touching points, for backends that have a keyboard. The
// screen that sets them clears them when it goes; empty when no screen offers keys.
class KeyPointBindings {
public:
    void set(std::vector<KeyPointBinding> bindings) {
        bindings_ = std::move(bindings);
        ++revision_;
    }
    void clear() { set({}); }
    const std::vector<KeyPointBinding>& bindings() const { return bindings_; }
    // Changes with every set, so a backend knows when to look again.
    std::uint64_t revision() const { return revision_; }

private:
    std::vector<KeyPointBinding> bindings_;
    std::uint64_t revision_ = 0;
};

}  // namespace beatfall
