/*
 * Holds audio either as decoded samples or as a stream, and hands MP3 decoding to Mp3Decoder. Both
 * constructors throw on a bad format, so a constructed clip starts with one or two channels and a
 * positive sample rate. The decode functions instead return the decoder's result, with a failure
 * logged on the way.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/Log.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Mp3Decoder.h"

namespace beatfall {
namespace {

// A cancelled decode is not a fault: its owner went away.
AudioDecodeResult logged(AudioDecodeResult result, const std::stop_token& cancel) {
    if (result.ok()) return result;
    // Asked after the decode has ended, so once a stop is requested any failure goes to the debug
    // log, whatever its cause.
    if (cancel.stop_requested()) {
        Log::debug("Audio: ", result.error);
    } else {
        Log::error("Audio: ", result.error);
    }
    return result;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      frameCount_(channels == 1 || channels == 2 ? samples_.size() / static_cast<std::size_t>(channels) : 0) {
    checkFormat();
    // Must follow checkFormat, as zero channels would make this divide by zero. With 2 channels, 6
    // samples make 3 frames, while 7 leave one over and throw.
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip " + name_ + ": the samples do not make whole frames");
    }
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::unique_ptr<AudioStream> stream)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      stream_(std::move(stream)),
      frameCount_(stream_ ? static_cast<std::size_t>(stream_->frameCount()) : 0) {
    checkFormat();
    // The initialiser list counts 0 frames for a null stream, so construction gets as far as this
    // throw without dereferencing it.
    if (!stream_) throw std::invalid_argument("AudioClip " + name_ + ": a streamed clip needs its stream");
}

// Stops and joins the stream's decoder, if any.
AudioClip::~AudioClip() = default;

void AudioClip::checkFormat() const {
    if (channels_ != 1 && channels_ != 2) {
        throw std::invalid_argument("AudioClip " + name_ + ": channels must be 1 or 2, not " +
                                    std::to_string(channels_));
    }
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip " + name_ + ": the sample rate must be positive");
}

AudioDecodeResult AudioClip::decodeMp3File(const std::filesystem::path& file, std::stop_token cancel) {
    // The token is not moved into the decoder, because logged still has to ask it afterwards.
    return logged(Mp3Decoder::decodeFile(file, cancel), cancel);
}

AudioDecodeResult AudioClip::streamMp3File(const std::filesystem::path& file, std::stop_token cancel,
                                           bool decodeFirst) {
    return logged(Mp3Decoder::streamFile(file, cancel, decodeFirst), cancel);
}

AudioDecodeResult AudioClip::decodeMp3(std::span<const unsigned char> bytes, std::string name, std::stop_token cancel) {
    return logged(Mp3Decoder::decodeMemory(bytes, std::move(name), cancel), cancel);
}

}  // namespace beatfall
