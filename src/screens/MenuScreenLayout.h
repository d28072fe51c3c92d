#pragma once

namespace beatfall {

class Engine;
class Scene;

// The screen "menu" until the full menu comes: the wallet bar, the categories of the content server with the
// chosen one's music list (and its difficulty panel), a button that plays the tutorial again and the settings;
// the menu music plays while it shows.
class MenuScreenLayout {
public:
    static constexpr const char* kScreenName = "menu";
    static void registerWith(Engine& engine);
    static void build(Scene& scene);
};

}  // namespace beatfall
