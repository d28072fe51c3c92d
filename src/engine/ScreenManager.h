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
// then the layout that builds its objects into a fresh scene. A screen whose layout touches nothing the screen
// before it uses (no script starts while it is built, no shared state is written) may be built ahead: while the old
// screen still shows, so that the frame that switches only swaps the scenes.
struct ScreenDefinition {
    std::function<std::vector<std::function<bool()>>(Engine&)> preload;
    std::function<void(Scene&)> build;
    bool buildsAhead = false;
};

// Screens by name. Loading one runs over frames in the background, with a progress fraction and held
// activation; activation replaces the current screen's scene. Objects kept across screens live in a scene of
// their own that is updated alongside. Where a renderer draws the screens, a screen that builds ahead is built into
// a waiting scene (never updated, so none of its scripts start) that the renderer makes the looks of over the next
// frames; it replaces the current one once its looks are made, or after kMostFramesWaiting frames.
class ScreenManager {
public:
    // A screen asked for shows within a twelfth of a second at 60 frames a second, as one built at the switch does;
    // a slow machine shows it with some looks still to make.
    static constexpr int kMostFramesWaiting = 4;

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

    // A renderer says so every frame it draws: only then is a screen built ahead, since only then are its looks
    // made ahead. Const, as drawing sees the engine: it changes when screens switch, not what they show.
    void noteDrawn() const { drawn_ = true; }
    // The screen built ahead and waiting to replace the current one; null when none waits.
    const Scene* waiting() const { return pending_ && pending_->waiting ? pending_->waiting.get() : nullptr; }
    // The renderer has made every texture the waiting screen shows first: the switch may come.
    void noteWaitingLooksMade() const {
        if (pending_) pending_->looksMade = true;
    }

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
        std::unique_ptr<Scene> waiting;
        int framesWaiting = 0;
        mutable bool looksMade = false;
    };
    void advance(PendingLoad& pending);
    void activate(PendingLoad& pending);
    // Builds the screen into a scene of its own; false (the load failed) when its layout throws.
    bool build(PendingLoad& pending, Scene& scene);
    void buildAhead(PendingLoad& pending);
    void switchTo(PendingLoad& pending, std::unique_ptr<Scene> scene);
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
    mutable bool drawn_ = false;
};

}  // namespace beatfall
