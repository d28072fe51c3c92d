#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace beatfall {

class AudioClip;

// What a decode gives back: the clip, or no clip and a message that says why.
struct AudioDecodeResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;

    bool ok() const { return clip != nullptr; }
};

// A sound held in memory as float PCM, channels interleaved (L R L R … for stereo). Immutable once made, so one
// clip is shared by every source that plays it and by the audio thread.
class AudioClip {
public:
    // Mono or stereo only; `samples` holds whole frames. Throws std::invalid_argument otherwise.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);

    // Decodes an MP3 file. A failure is logged and returned with its reason; `cancel` abandons a long decode.
    static AudioDecodeResult decodeMp3File(const std::filesystem::path& file, std::stop_token cancel = {});
    // Decodes an MP3 held in memory (a download, a built-in resource). `name` is for logs and the clip.
    static AudioDecodeResult decodeMp3(std::span<const unsigned char> bytes, std::string name,
                                       std::stop_token cancel = {});

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

    const std::vector<float>& samples() const { return samples_; }
    // The sample of one channel at one frame; no bounds check beyond the debug build's.
    float sample(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace beatfall
