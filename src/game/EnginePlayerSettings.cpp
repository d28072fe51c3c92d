/*
 * Carries the player's stored settings into the running engine and counts the changes, so that
 * views can tell when to read them again.
 */
#include "game/EnginePlayerSettings.h"

#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

struct SettingsRevision {
    std::uint64_t value = 0;
};

}  // namespace

PlayerSettings EnginePlayerSettings::of(Engine& engine) {
    return PlayerSettings(engine.preferences(), engine.settings(), engine.platform().hasKeyboard());
}

void EnginePlayerSettings::apply(Engine& engine) {
    const PlayerSettings settings = of(engine);
    Mixer& mixer = engine.mixer();
    // The cast makes this a floating-point division: a full volume gives 1.0, half of it 0.5.
    mixer.setGroupVolume(SoundGroup::Music, settings.musicVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setGroupVolume(SoundGroup::Effects,
                         settings.effectsVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setAudioOffsetMs(settings.audioOffsetMs());
    engine.platform().setFullscreen(settings.fullscreen());
}

void EnginePlayerSettings::changed(Engine& engine) {
    apply(engine);
    // Raised after apply, so a view that notices the new number finds the engine already updated.
    ++GameContext::current().state<SettingsRevision>().value;
}

std::uint64_t EnginePlayerSettings::revision() { return GameContext::current().state<SettingsRevision>().value; }

}  // namespace beatfall
