#include "game/EngineBindings.h"

#include "engine/runtime/Engine.h"
#include "game/EnginePlayerSettings.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"

namespace beatfall {

namespace {

constexpr Color kNightSky{0.03F, 0.025F, 0.075F, 1};

GameContext contextOf(Engine& engine) {
    GameContext context;
    context.preferences = &engine.preferences();
    context.settings = &engine.settings();
    context.random = &engine.random();
    context.nativeModule = NativeModuleContext::fromSettings(engine.settings(), engine.paths().dataDir);
    return context;
}

}  // namespace

EngineBindings::EngineBindings(Engine& engine) : engine_(engine), context_(contextOf(engine)), contextScope_(context_) {
    // Before any screen is built, so that every sprite finds its icon.
    GameShapes::registerIn(engine.outlines());
    engine.noSpaceNotice().setText(PlayerTexts::kNotEnoughSpace);
    // The night of every screen's sky, beside a field narrower than the window.
    engine.setBackdrop(kNightSky);
    // The player's volumes, audio offset and window, before anything plays or the window opens.
    EnginePlayerSettings::apply(engine);
}

// The screens go first: their scripts read the context as they end.
EngineBindings::~EngineBindings() { engine_.screens().closeAll(); }

}  // namespace beatfall
