// Writes the MP3 fuzz target's seeds with the game's own encoder: short real streams of each kind the decoder sees
// (mono and stereo, low and CD rates, with and without an ID3 tag), so the fuzzer starts inside valid frames.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/Mp3Encoder.h"

using beatfall::Mp3Encoder;

namespace {

std::vector<float> tone(int channels, int rate, double seconds) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double frame = static_cast<double>(i / static_cast<std::size_t>(channels));
        samples[i] = 0.4f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * frame / rate));
    }
    return samples;
}

// A minimal ID3v2.3 tag: header and one title frame, as tagging tools put before the audio.
std::vector<unsigned char> id3Tag() {
    const std::string title = "seed";
    std::vector<unsigned char> frame = {'T', 'I', 'T', '2', 0, 0, 0, static_cast<unsigned char>(title.size() + 1),
                                        0,   0,   0};
    frame.insert(frame.end(), title.begin(), title.end());
    std::vector<unsigned char> tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, static_cast<unsigned char>(frame.size())};
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

void write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_mp3_seeds FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        write(folder / "mono-8k.mp3", Mp3Encoder::encode(tone(1, 8000, 0.15), {1, 8000, 8}));
        write(folder / "stereo-44k.mp3", Mp3Encoder::encode(tone(2, 44100, 0.06), {2, 44100, 128}));
        std::vector<unsigned char> tagged = id3Tag();
        const std::vector<unsigned char> audio = Mp3Encoder::encode(tone(1, 22050, 0.1), {1, 22050, 32});
        tagged.insert(tagged.end(), audio.begin(), audio.end());
        write(folder / "id3-mono-22k.mp3", tagged);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "fuzz_mp3_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
