#pragma once

namespace beatfall {

class Engine;
class Scene;

// The screen "menu" until the full menu comes: the game's name, the wallet bar, and a button that plays the
// tutorial again; the menu music plays while it shows.
class MenuScreenLayout {
public:
    static constexpr const char* kScreenName = "menu";
    static void registerWith(Engine& engine);
    static void build(Scene& scene);
};

}  // namespace beatfall
