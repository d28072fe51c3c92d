#pragma once

// The menu's pages as a test reaches them: its tabs tapped as a player's finger would (the buttons' own handlers),
// the categories pane, a category's list page. Header-only: only the tests that link the screens include it.
#include <filesystem>
#include <stdexcept>
#include <string>

#include "catalogue/CameraListScript.h"
#include "catalogue/CategoryItemScript.h"
#include "catalogue/CategoryPageScript.h"
#include "catalogue/ListController.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "catalogue/rules/ContentAddresses.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "engine/runtime/Engine.h"
#include "menu/MenuPageScript.h"
#include "menu/TabbarScript.h"
#include "screens/MenuScreenLayout.h"

namespace beatfall::testing {

// What a new launch of the game on `dataDir` takes: the built-in assets and settings, the content server at `content`.
inline EngineOptions menuEngineOptions(const std::filesystem::path& dataDir, const std::string& content) {
    EngineOptions options;
    options.paths.dataDir = dataDir;
    options.paths.assetsDir = Paths::defaultAssetsDir();
    options.settings = Settings::load(options.paths.assetsDir / "settings.json");
    options.settings.set(ContentAddresses::kSetting, content);
    return options;
}

inline Node& menuNode(Engine& engine, const std::string& path) {
    Scene* scene = engine.screens().current();
    Node* found = scene != nullptr ? scene->canvas().find(path) : nullptr;
    if (found == nullptr) throw std::logic_error("no " + path + " on the current screen");
    return *found;
}

inline TabbarScript& tabbarOf(Engine& engine) { return *menuNode(engine, "Tabbar").getComponent<TabbarScript>(); }
inline MenuPageScript& menuPageOf(Engine& engine) {
    return *menuNode(engine, "MenuPage").getComponent<MenuPageScript>();
}
inline CategoryPageScript& categoryPageOf(Engine& engine) {
    return *menuNode(engine, MenuScreenLayout::kCategoryPane).getComponent<CategoryPageScript>();
}

// "HomeTab", "ListTab" or "StoreTab": what the tab's button does when tapped.
inline void pressTab(Engine& engine, const std::string& tab) { menuNode(engine, "Tabbar/" + tab).button->onClick(); }

// The list page open over the categories, or null.
inline CameraListScript* openListPage(Engine& engine) { return categoryPageOf(engine).openList(); }
inline ListController* openList(Engine& engine) {
    CameraListScript* page = openListPage(engine);
    return page != nullptr ? page->listController : nullptr;
}

}  // namespace beatfall::testing
