/*
 * Feeds the mixer's sound to an SDL audio device. While a device is open, SDL calls callback() on
 * its own thread and the mixer renders into SDL's buffer; while none is, update() advances the
 * mixer by frame time instead. isOpen() decides between the two, so the mixer is not moved twice.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include "engine/Log.h"
#include "engine/audio/Mixer.h"

namespace beatfall {

SdlAudioDevice::SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open() {
    if (isOpen()) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning("no sound (", SDL_GetError(), "); the game plays on silently");
        return false;
    }
    // Recorded before the device is tried, so close() also shuts the subsystem down when opening
    // fails.
    audioStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioDevice::callback;
    wanted.userdata = this;
    // The mixer renders any rate and buffer size; format and channels it needs as asked (SDL converts).
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained_,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        Log::warning("cannot open the sound device (", SDL_GetError(), "); the game plays on silently");
        close();
        return false;
    }
    // 512 frames at 48000 Hz last about 10.7 ms, so with the allowance the latency is about 20.7
    // ms.
    mixer_.setOutputLatency(static_cast<double>(obtained_.samples) / obtained_.freq + kLatencyAllowance);
    Log::debug("sound: ", SDL_GetCurrentAudioDriver(), ", ", obtained_.freq, " Hz, ", obtained_.samples,
               "-frame buffers");
    // SDL opens devices paused; playback starts only once the obtained format and the latency are
    // set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    // Closing the device ends its callbacks before the subsystem quits. The guards let close() run
    // repeatedly or after a failed open().
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
}

void SdlAudioDevice::update(double frameSeconds) {
    if (!isOpen()) mixer_.advance(frameSeconds);
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    device.mixer_.render(reinterpret_cast<float*>(stream), frames, device.obtained_.freq);
}

}  // namespace beatfall
