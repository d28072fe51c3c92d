#pragma once

namespace beatfall {

class Engine;
class Scene;

// The start-up screen, the program's first: the splash (the game's name over the lanes' colours and a loading
// bar) while FirstSceneScript fetches the configuration, migrates stored data and loads the first screen behind
// it. It brings the download helper, which lives on for the whole run.
class StartupScreenLayout {
public:
    static constexpr const char* kScreenName = "startup";
    static void registerWith(Engine& engine);
    // Registers the screens start-up may open (the menu, the play screen) and this one, and loads this one.
    static void openAsFirstScreen(Engine& engine);
    static void build(Scene& scene);
};

}  // namespace beatfall
