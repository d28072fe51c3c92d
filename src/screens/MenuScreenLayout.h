#pragma once

namespace beatfall {

class Engine;
class Scene;

// The screen "menu": the wallet bar on top, the two panes the tab bar switches between (home, and the song
// categories with the list page a category opens), the tab bar at the bottom, the store, the no-heart dialog and
// the wheel over them, the menu's message dialog and the full-screen native ad. Panes are made once and shown or
// hidden by the tab bar. The menu music plays while it shows.
class MenuScreenLayout {
public:
    static constexpr const char* kScreenName = "menu";
    static constexpr const char* kHomePane = "Home";
    static constexpr const char* kCategoryPane = "CategoryPage";

    static void registerWith(Engine& engine);
    static void build(Scene& scene);
};

}  // namespace beatfall
