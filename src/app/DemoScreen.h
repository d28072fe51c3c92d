#pragma once

namespace beatfall {

class Engine;

// The engine's demo screen: a few shapes, a box moved by a timed sequence and a label. Shown until the game's
// own screens exist, and used to check a backend end to end.
struct DemoScreen {
    static constexpr const char* kName = "demo";
    static void registerWith(Engine& engine);
};

}  // namespace beatfall
