#pragma once

#include <filesystem>
#include <memory>

#include "synth/Score.h"
#include "synth/StereoBuffer.h"

namespace beatfall {

// Plays a score on libfluidsynth with a General MIDI soundfont and records it: 44.1 kHz stereo with the
// synthesiser's reverb and chorus, every note starting on the very frame its beat falls on.
class FluidRenderer {
public:
    static constexpr int sampleRate = 44100;

    // Throws SynthError naming the file when the soundfont is missing or cannot be read.
    explicit FluidRenderer(const std::filesystem::path& soundfont);
    ~FluidRenderer();
    FluidRenderer(const FluidRenderer&) = delete;
    FluidRenderer& operator=(const FluidRenderer&) = delete;

    // The score from its first beat to the end of its tail, unnormalised. A program the soundfont lacks falls back
    // to the first of its bank, with a warning. Each render starts from a silent synthesiser.
    StereoBuffer render(const Score& score);

private:
    struct Synth;
    std::unique_ptr<Synth> synth_;
};

}  // namespace beatfall
