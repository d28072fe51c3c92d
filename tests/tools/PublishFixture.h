#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/Mp3Encoder.h"

namespace beatfall::testing {

// A songs folder written by a test: real MP3 files of clicks on a steady beat, charts and metadata as an author
// writes them.
class PublishFixture {
public:
    static constexpr const char* kCipherKey = "b3Zlcm5pZ2h0LWJlYXRmYWxsLWxldmVsLWNpcGhlcjE=";

    // Stereo 44.1 kHz: a short 1 kHz click every half second, `seconds` long.
    static std::vector<unsigned char> clicks(double seconds) {
        constexpr int rate = 44100;
        const auto frames = static_cast<std::size_t>(seconds * rate);
        std::vector<float> samples(frames * 2);
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double inBeat = std::fmod(static_cast<double>(frame) / rate, 0.5);
            const double value = inBeat < 0.03 ? 0.5 * std::sin(2 * std::numbers::pi * 1000 * inBeat) : 0.0;
            samples[frame * 2] = samples[frame * 2 + 1] = static_cast<float>(value);
        }
        return Mp3Encoder::encode(samples, {2, rate, 128});
    }

    static void write(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    static void write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The smallest JPEG start: enough for the publisher's check of what a cover is.
    static std::vector<unsigned char> jpegBytes() { return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'}; }
};

}  // namespace beatfall::testing
