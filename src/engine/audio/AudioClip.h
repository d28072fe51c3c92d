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
class AudioStream;

// What a decode gives back: the clip, or no clip and a message that says why.
struct AudioDecodeResult {
    std::shared_ptr<const AudioClip> clip;
    std::string error;

    bool ok() const { return clip != nullptr; }
};

// A sound as float PCM, channels interleaved (L R L R … for stereo): held in memory whole (a sound effect, a
// preview), or, for a song, streamed: its length and format known from the file's scan and its samples decoded as it
// plays by an AudioStream, so that a long song holds a few seconds of itself, not all of it. Immutable once made
// (the stream is the audio thread's to read), so one clip is shared by the sources and threads that need it; a
// streamed clip plays on one source at a time.
class AudioClip {
public:
    // Mono or stereo only; `samples` holds whole frames. Throws std::invalid_argument otherwise.
    AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples);
    // A streamed clip of the stream's length.
    AudioClip(std::string name, int channels, int sampleRate, std::unique_ptr<AudioStream> stream);
    ~AudioClip();

    // Decodes an MP3 file. A failure is logged and returned with its reason; `cancel` abandons a long decode.
    static AudioDecodeResult decodeMp3File(const std::filesystem::path& file, std::stop_token cancel = {});
    // Decodes an MP3 held in memory (a download, a built-in resource). `name` is for logs and the clip.
    static AudioDecodeResult decodeMp3(std::span<const unsigned char> bytes, std::string name,
                                       std::stop_token cancel = {});
    // Opens an MP3 file to stream (see Mp3Decoder::streamFile): checked and scanned whole, decoded as it plays.
    // `decodeFirst`: decoded to its end once before, without keeping its samples (a download's check).
    static AudioDecodeResult streamMp3File(const std::filesystem::path& file, std::stop_token cancel = {},
                                           bool decodeFirst = false);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frameCount() const { return frameCount_; }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }

    // The stream a streamed clip plays from; null for a clip held whole.
    AudioStream* stream() const { return stream_.get(); }
    // A clip held whole: every sample. Empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    // The sample of one channel at one frame of a clip held whole; no bounds check beyond the debug build's.
    float sample(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

private:
    void checkFormat() const;

    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
    std::unique_ptr<AudioStream> stream_;
    std::size_t frameCount_;
};

}  // namespace beatfall
