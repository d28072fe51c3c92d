/*
 * Carries the player's stored settings into the mixer and the window. Both apply and changed build
 * fresh PlayerSettings through of, so the only thing kept here is the SettingsRevision in the
 * installed GameContext. A context must therefore be installed before apply, changed or revision
 * is called, and a new context starts again at revision 0.
 */
#include "game/EnginePlayerSettings.h"

#include <optional>

#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

struct SettingsRevision {
    std::uint64_t value = 0;
    // The stored fullscreen the window was last given: F11 changes the window for the run only, so a later change
    // of another setting must not put the window back.
    std::optional<bool> appliedFullscreen;
};

SettingsRevision& revisionState() { return GameContext::current().state<SettingsRevision>(); }

void applySound(Engine& engine, const PlayerSettings& settings) {
    Mixer& mixer = engine.mixer();
    // The cast keeps the division in floating point: half of kFullVolume gives 0.5.
    mixer.setGroupVolume(SoundGroup::Music, settings.musicVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setGroupVolume(SoundGroup::Effects,
                         settings.effectsVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setAudioOffsetMs(settings.audioOffsetMs());
}

void applyFullscreen(Engine& engine, bool fullscreen) {
    engine.platform().setFullscreen(fullscreen);
    revisionState().appliedFullscreen = fullscreen;
}

}  // namespace

PlayerSettings EnginePlayerSettings::of(Engine& engine) {
    return PlayerSettings(engine.preferences(), engine.settings(), engine.platform().hasKeyboard());
}

void EnginePlayerSettings::apply(Engine& engine) {
    const PlayerSettings settings = of(engine);
    applySound(engine, settings);
    applyFullscreen(engine, settings.fullscreen());
}

void EnginePlayerSettings::changed(Engine& engine) {
    const PlayerSettings settings = of(engine);
    applySound(engine, settings);
    // An empty optional equals neither true nor false, so a change before any apply still sets the
    // window. With false applied and F11 pressed since, a volume change compares false with false
    // and leaves the window alone.
    if (revisionState().appliedFullscreen != settings.fullscreen()) applyFullscreen(engine, settings.fullscreen());
    ++revisionState().value;
}

std::uint64_t EnginePlayerSettings::revision() { return revisionState().value; }

}  // namespace beatfall
