#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"
#include "engine/ScreenLoad.h"
#include "engine/Time.h"

namespace beatfall {

class Engine;

// How a screen is made: the background work it waits for (each a check that says when one piece is ready),
// then the layout that builds its objects into a fresh scene.
struct ScreenDefinition {
    std::function<std::vector<std::function<bool()>>(Engine&)> preload;
    std::function<void(Scene&)> build;
};

// Screens by name. Loading one runs over frames in the background, with a progress fraction and held
// activation; activation replaces the current screen's scene. Objects kept across screens live in a scene of
// their own that is updated alongside.
class ScreenManager {
public:
    ScreenManager(Engine* engine, Time& time);

    void registerScreen(std::string name, ScreenDefinition definition);
    bool hasScreen(std::string_view name) const;

    // Starts loading; a load already running is replaced by the new one.
    std::shared_ptr<ScreenLoad> load(std::string_view name);

    // Keeps a node (and everything under it) alive across screen changes.
    void keepAcrossScreens(Node& node);

    // Advances a running load, and activates the screen when it may.
    void update();
    // Ends every screen now, the kept objects too: what they stand on may go before the engine does.
    void closeAll();

    // Counts the screens activated so far: tells a new screen from the old one even where the new scene happens
    // to take the old one's address.
    std::uint64_t activations() const { return activations_; }

    Scene* current() { return current_.get(); }
    const Scene* current() const { return current_.get(); }
    Scene& persistent() { return *persistent_; }
    const Scene& persistent() const { return *persistent_; }
    // The scenes to update and draw, the persistent one last.
    std::vector<Scene*> liveScenes();

private:
    struct PendingLoad {
        std::shared_ptr<ScreenLoad> handle;
        const ScreenDefinition* definition = nullptr;
        std::vector<std::function<bool()>> checks;
        bool started = false;
    };
    void advance(PendingLoad& pending);
    void activate(PendingLoad& pending);
    // Ends a load that another one replaced before it finished.
    static void supersede(PendingLoad& pending, std::string_view replacement);
    static void fail(PendingLoad& pending, std::string_view stage, const std::exception& error);

    Engine* engine_;
    Time& time_;
    std::map<std::string, ScreenDefinition, std::less<>> definitions_;
    std::unique_ptr<Scene> current_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<PendingLoad> pending_;
    std::uint64_t activations_ = 0;
};

}  // namespace beatfall
