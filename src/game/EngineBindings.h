#pragma once

#include <memory>

#include "game/GameContext.h"

namespace beatfall {

class Engine;

// Points the game's class-wide utilities and the native module at one engine: its preference store,
// settings, random source and data folder. Installed by the program at start and by each test harness;
// the previous bindings come back when it goes.
class EngineBindings {
public:
    explicit EngineBindings(Engine& engine);
    ~EngineBindings();
    EngineBindings(const EngineBindings&) = delete;
    EngineBindings& operator=(const EngineBindings&) = delete;

    GameContext& context() { return context_; }

private:
    Engine& engine_;
    GameContext context_;
    GameContext::Scope contextScope_;
};

}  // namespace beatfall
