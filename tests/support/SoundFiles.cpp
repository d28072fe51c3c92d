/*
 * Writes test audio through libsndfile. writeSoundFile turns the chosen format into a container
 * and encoding pair and writes the interleaved samples block by block; writeToneFile builds a
 * stereo signal and hands it over. Failing to open the file or to write every frame ends in
 * std::runtime_error.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace beatfall::testing {

void writeSoundFile(const std::filesystem::path& file, SoundFormat format, std::span<const float> samples, int channels,
                    int sampleRate) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (format) {
        case SoundFormat::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
        case SoundFormat::Flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
        case SoundFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    }
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr)
        throw std::runtime_error(std::string("cannot write ") + file.string() + ": " + sf_strerror(nullptr));
    // In blocks: libvorbis puts a whole write's analysis on the stack, which a long song overflows.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    constexpr sf_count_t kBlockFrames = 4096;
    sf_count_t written = 0;
    while (written < frames) {
        // The last block may be shorter: 10000 frames go out as 4096, 4096 and 1808.
        const sf_count_t count = std::min(kBlockFrames, frames - written);
        // Counts are in frames, so the offset into the interleaved samples is multiplied by the
        // channels.
        const sf_count_t wrote = sf_writef_float(sound, samples.data() + written * channels, count);
        if (wrote != count) break;
        written += wrote;
    }
    // Closed before the check below throws, so a short write does not leak the handle.
    sf_close(sound);
    if (written != frames) throw std::runtime_error("short write of " + file.string());
}

void writeToneFile(const std::filesystem::path& file, SoundFormat format, double seconds) {
    constexpr int kRate = 44100;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / kRate;
        // Left and right differ in pitch, so swapped channels can be told apart.
        samples[frame * 2] = 0.4F * static_cast<float>(std::sin(2 * std::numbers::pi * 330 * t));
        samples[frame * 2 + 1] = 0.4F * static_cast<float>(std::sin(2 * std::numbers::pi * 440 * t));
    }
    writeSoundFile(file, format, samples, 2, kRate);
}

}  // namespace beatfall::testing
