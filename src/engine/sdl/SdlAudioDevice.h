#pragma once

#include <SDL.h>

namespace beatfall {

class Mixer;

// The sound card: an SDL audio device (float, stereo, 48 kHz asked, ~512-frame buffers) whose callback renders
// the mixer. When no device opens, the game plays on silently: each frame moves the mixer like the headless
// backend's null device, so songs and their clocks still run.
class SdlAudioDevice {
public:
    static constexpr int kRate = 48000;
    static constexpr int kBufferFrames = 512;
    // Beyond our own buffer, the system's mixer and the hardware hold some sound before it is heard.
    static constexpr double kLatencyAllowance = 0.010;

    explicit SdlAudioDevice(Mixer& mixer);
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens and starts the device; false (with a warning) when there is none.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }
    // Once a frame: without a device, moves the mixer by the frame's real time.
    void update(double frameSeconds);

    int rate() const { return obtained_.freq; }
    int bufferFrames() const { return obtained_.samples; }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec obtained_{};
    bool audioStarted_ = false;
};

}  // namespace beatfall
