/*
 * Reads a sound file through libsndfile into an AudioClip of one or two channels, or returns a
 * null clip with a message naming the file. The properties the file declares are checked first,
 * then the samples are read block by block until the library gives no more. Wider layouts are
 * folded to stereo as the last step. The handle closes itself on each return path.
 */
#include "engine/audio/SoundFileDecoder.h"

#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

namespace beatfall {
namespace {

struct SoundFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, SoundFileCloser>;

AudioDecodeResult failure(const std::filesystem::path& file, const std::string& why) {
    return {nullptr, "cannot read " + file.filename().string() + " as audio: " + why};
}

// Channels beyond the second go evenly into both, so nothing of the song is lost.
std::vector<float> toStereo(const std::vector<float>& samples, int channels) {
    if (channels <= 2) return samples;
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::vector<float> stereo(frames * 2);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = samples.data() + frame * static_cast<std::size_t>(channels);
        float left = in[0];
        float right = in[1];
        for (int extra = 2; extra < channels; ++extra) {
            left += in[extra] * 0.5F;
            right += in[extra] * 0.5F;
        }
        // The divisor is the sum of the weights, so full-scale input stays within full scale: with
        // 6 channels it is 1 + 4 × 0.5 = 3, and samples of 1.0 in all of them give 3.0 / 3 = 1.0.
        const float scale = 1.0F / (1.0F + 0.5F * static_cast<float>(channels - 2));
        stereo[frame * 2] = left * scale;
        stereo[frame * 2 + 1] = right * scale;
    }
    return stereo;
}

}  // namespace

AudioDecodeResult SoundFileDecoder::decode(const std::filesystem::path& file) {
    SF_INFO info{};
    SoundFile sound(sf_open(file.c_str(), SFM_READ, &info));
    // With no handle to ask, null makes libsndfile say why the last open failed.
    if (!sound) return failure(file, sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate <= 0 || info.frames <= 0) return failure(file, "it holds no sound");
    if (static_cast<double>(info.frames) / info.samplerate > kLongestSeconds) {
        return failure(file, "it lasts more than an hour");
    }
    // Read to the end rather than trusting the frame count: some encoders write it wrong.
    std::vector<float> samples;
    std::vector<float> block(static_cast<std::size_t>(4096 * info.channels));
    while (true) {
        const sf_count_t frames = sf_readf_float(sound.get(), block.data(), 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
    }
    // A read gives 0 both at the end and on an error, so a file that breaks partway is refused
    // here instead of being returned short.
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR) return failure(file, sf_strerror(sound.get()));
    if (samples.empty()) return failure(file, "it holds no sound");
    const int channels = info.channels > 2 ? 2 : info.channels;
    return {std::make_shared<const AudioClip>(file.filename().string(), channels, info.samplerate,
                                              toStereo(samples, info.channels)),
            {}};
}

}  // namespace beatfall
