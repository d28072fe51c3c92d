#include "game/EnginePlayerSettings.h"

#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

PlayerSettings EnginePlayerSettings::of(Engine& engine) {
    return PlayerSettings(engine.preferences(), engine.settings(), engine.platform().hasKeyboard());
}

void EnginePlayerSettings::apply(Engine& engine) {
    const PlayerSettings settings = of(engine);
    Mixer& mixer = engine.mixer();
    mixer.setGroupVolume(SoundGroup::Music, settings.musicVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setGroupVolume(SoundGroup::Effects,
                         settings.effectsVolume() / static_cast<double>(PlayerSettings::kFullVolume));
    mixer.setAudioOffsetMs(settings.audioOffsetMs());
    engine.platform().setFullscreen(settings.fullscreen());
}

}  // namespace beatfall
