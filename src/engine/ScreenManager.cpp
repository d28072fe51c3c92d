#include "engine/ScreenManager.h"

#include <algorithm>

#include "engine/Log.h"

namespace beatfall {

namespace {
constexpr float kLoadedProgress = 0.9F;
}

ScreenManager::ScreenManager(Engine* engine, Time& time)
    : engine_(engine), time_(time), persistent_(std::make_unique<Scene>("persistent", engine, time)) {}

void ScreenManager::registerScreen(std::string name, ScreenDefinition definition) {
    definitions_[std::move(name)] = std::move(definition);
}

bool ScreenManager::hasScreen(std::string_view name) const { return definitions_.find(name) != definitions_.end(); }

std::shared_ptr<ScreenLoad> ScreenManager::load(std::string_view name) {
    auto handle = std::make_shared<ScreenLoad>(std::string(name));
    auto found = definitions_.find(name);
    if (found == definitions_.end()) {
        Log::error("no screen named ", name);
        handle->failed_ = true;
        handle->done_ = true;
        return handle;
    }
    if (pending_) supersede(*pending_, name);
    pending_ = std::make_unique<PendingLoad>();
    pending_->handle = handle;
    pending_->definition = &found->second;
    return handle;
}

void ScreenManager::keepAcrossScreens(Node& node) {
    const Node* top = &node;
    while (top->parent() != nullptr) top = top->parent();
    Scene* owner = node.scene();
    if (owner == persistent_.get() || owner == nullptr) return;
    bool onCanvas = top == &owner->canvas();
    Node::reparent(node, onCanvas ? persistent_->canvas() : persistent_->world());
}

void ScreenManager::update() {
    if (!pending_) return;
    // Keep the load alive through activation even if a new one is requested from inside the new screen.
    std::unique_ptr<PendingLoad> pending = std::move(pending_);
    advance(*pending);
    if (pending->handle->done_) return;
    if (pending_) {
        // Its preparation asked for another screen.
        supersede(*pending, pending_->handle->name());
    } else {
        pending_ = std::move(pending);
    }
}

void ScreenManager::supersede(PendingLoad& pending, std::string_view replacement) {
    if (pending.handle->done_) return;
    Log::debug("the load of screen ", pending.handle->name(), " gave way to ", replacement);
    // Ended, so that whatever waits on it goes on.
    pending.handle->failed_ = true;
    pending.handle->done_ = true;
}

void ScreenManager::fail(PendingLoad& pending, std::string_view stage, const std::exception& error) {
    Log::error("screen ", pending.handle->name(), " cannot be loaded (", stage, "): ", error.what());
    pending.handle->failed_ = true;
    pending.handle->done_ = true;
}

void ScreenManager::advance(PendingLoad& pending) {
    // A screen that cannot be made fails its load; the frame loop goes on.
    if (!pending.started) {
        // The first frame only starts the background work, so progress is seen to begin at 0.
        pending.started = true;
        try {
            if (pending.definition->preload) pending.checks = pending.definition->preload(*engine_);
        } catch (const std::exception& error) {
            fail(pending, "preparing it", error);
        }
        // A screen built ahead spends this frame building, so that it may still show in the next one.
        if (!pending.definition->buildsAhead || !drawn_ || pending.handle->done_) return;
    }
    std::size_t ready = 0;
    try {
        ready = static_cast<std::size_t>(
            std::count_if(pending.checks.begin(), pending.checks.end(), [](const auto& check) { return check(); }));
    } catch (const std::exception& error) {
        fail(pending, "preparing it", error);
        return;
    }
    float share = pending.checks.empty() ? 1.0F : static_cast<float>(ready) / static_cast<float>(pending.checks.size());
    pending.handle->progress_ = kLoadedProgress * share;
    if (ready < pending.checks.size() || !pending.handle->allowActivation) return;
    if (!pending.definition->buildsAhead || !drawn_) {
        activate(pending);
    } else if (!pending.waiting) {
        buildAhead(pending);
    } else if (pending.looksMade || ++pending.framesWaiting >= kMostFramesWaiting) {
        switchTo(pending, std::move(pending.waiting));
    }
}

void ScreenManager::activate(PendingLoad& pending) {
    // The old screen goes first, so that its objects are gone before the new ones start.
    current_.reset();
    auto scene = std::make_unique<Scene>(pending.handle->name(), engine_, time_);
    // A screen never inherits the game-wide time scale of the one before it (a fast play left at 20).
    time_.setTimeScale(1);
    if (build(pending, *scene)) switchTo(pending, std::move(scene));
}

void ScreenManager::buildAhead(PendingLoad& pending) {
    auto scene = std::make_unique<Scene>(pending.handle->name(), engine_, time_);
    if (build(pending, *scene)) pending.waiting = std::move(scene);
}

bool ScreenManager::build(PendingLoad& pending, Scene& scene) {
    try {
        if (pending.definition->build) pending.definition->build(scene);
    } catch (const std::exception& error) {
        // Half a layout would run with views missing: no screen is safer than that.
        fail(pending, "building its layout", error);
        return false;
    }
    return true;
}

void ScreenManager::switchTo(PendingLoad& pending, std::unique_ptr<Scene> scene) {
    // A scene built ahead has started nothing yet: its scripts start on its first update, after the old screen went.
    current_.reset();
    current_ = std::move(scene);
    ++activations_;
    time_.setTimeScale(1);
    pending.handle->progress_ = 1.0F;
    pending.handle->done_ = true;
}

std::vector<Scene*> ScreenManager::liveScenes() {
    std::vector<Scene*> scenes;
    if (current_) scenes.push_back(current_.get());
    scenes.push_back(persistent_.get());
    return scenes;
}

void ScreenManager::closeAll() {
    if (pending_) {
        supersede(*pending_, "closing");
        pending_.reset();
    }
    current_.reset();
    persistent_ = std::make_unique<Scene>("persistent", engine_, time_);
}

}  // namespace beatfall
