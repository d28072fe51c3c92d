/*
 * Turns MP3 data into an AudioClip, or into a result holding a null clip and the reason it was
 * refused. The overloads without limits forward with default Limits; the others open an Mp3Reader,
 * which fills in the error when it returns null. From there readWhole collects the samples in
 * memory, while streamFile hands the reader to an AudioStream that the clip then owns. Every
 * refusal passes through failure.
 */
#include "engine/audio/Mp3Decoder.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioStream.h"

namespace beatfall {
namespace {

AudioDecodeResult failure(std::string error) { return AudioDecodeResult{nullptr, std::move(error)}; }

// Reads the whole stream; mpg123's length after its scan sizes the buffer at once.
AudioDecodeResult readWhole(Mp3Reader& reader) {
    // Counted in frames, not floats: a stereo chunk holds 8192 × 2 = 16384 floats.
    constexpr int kChunkFrames = 8192;
    const auto channels = static_cast<std::size_t>(reader.channels());
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(reader.frameCount()) * channels);
    std::vector<float> chunk(kChunkFrames * channels);
    bool ended = false;
    std::string error;
    while (!ended) {
        const int got = reader.read(chunk.data(), kChunkFrames, ended, error);
        // Checked before the samples are appended, so a stream that fails midway gives no clip at
        // all rather than a shortened one.
        if (!error.empty()) return failure(reader.name() + ": " + error);
        // Only the got × channels floats just read are appended; the rest of the chunk still holds
        // older data. A read of 0 frames adds nothing, and the loop goes on until the reader
        // reports the end.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(got * channels));
    }
    if (samples.empty()) return failure(reader.name() + ": the stream contains no audio");
    auto clip = std::make_shared<const AudioClip>(reader.name(), reader.channels(), reader.sampleRate(),
                                                  std::move(samples));
    return AudioDecodeResult{std::move(clip), {}};
}

// Decodes every frame into a small buffer and lets it go, then goes back to the start.
std::string decodeToEnd(Mp3Reader& reader) {
    constexpr int kChunkFrames = 8192;
    std::vector<float> chunk(kChunkFrames * static_cast<std::size_t>(reader.channels()));
    std::int64_t frames = 0;
    bool ended = false;
    std::string error;
    while (!ended && error.empty()) frames += reader.read(chunk.data(), kChunkFrames, ended, error);
    if (!error.empty()) return error;
    // A clean end can still come too early: 900 frames decoded of an announced 1000 is refused
    // here, since the clip would promise a length its samples never reach.
    if (frames < reader.frameCount()) {
        return "the stream ends at frame " + std::to_string(frames) + " of its " + std::to_string(reader.frameCount());
    }
    // An empty string means success, so a failed rewind is reported like a decoding error.
    return reader.seek(0);
}

}  // namespace

AudioDecodeResult Mp3Decoder::decodeFile(const std::filesystem::path& file, std::stop_token cancel) {
    return decodeFile(file, std::move(cancel), Limits{});
}

AudioDecodeResult Mp3Decoder::decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                           std::stop_token cancel) {
    return decodeMemory(bytes, std::move(name), std::move(cancel), Limits{});
}

AudioDecodeResult Mp3Decoder::streamFile(const std::filesystem::path& file, std::stop_token cancel, bool decodeFirst) {
    return streamFile(file, std::move(cancel), Limits{}, decodeFirst);
}

AudioDecodeResult Mp3Decoder::decodeFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits) {
    std::string error;
    const std::unique_ptr<Mp3Reader> reader = Mp3Reader::openFile(file, std::move(cancel), limits, error);
    return reader ? readWhole(*reader) : failure(std::move(error));
}

AudioDecodeResult Mp3Decoder::decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                           std::stop_token cancel, Limits limits) {
    std::string error;
    const std::unique_ptr<Mp3Reader> reader =
        Mp3Reader::openMemory(bytes, std::move(name), std::move(cancel), limits, error);
    return reader ? readWhole(*reader) : failure(std::move(error));
}

AudioDecodeResult Mp3Decoder::streamFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits,
                                         bool decodeFirst) {
    std::string error;
    // The token is copied, not moved, because the wait and the cancellation check below still need
    // it.
    std::unique_ptr<Mp3Reader> reader = Mp3Reader::openFile(file, cancel, limits, error);
    if (!reader) return failure(std::move(error));
    if (reader->frameCount() <= 0) return failure(reader->name() + ": the stream contains no audio");
    if (decodeFirst) {
        if (std::string problem = decodeToEnd(*reader); !problem.empty()) return failure(reader->name() + ": " + problem);
    }
    // Read before the reader is moved into the stream, after which the pointer is null.
    const std::string name = reader->name();
    const int channels = reader->channels();
    const int rate = reader->sampleRate();
    auto stream = std::make_unique<AudioStream>(std::move(reader));
    stream->waitUntilFilled(cancel);
    // Asked before cancellation, so that a stream with an error of its own reports that reason.
    if (std::string failed = stream->error(); !failed.empty()) return failure(std::move(failed));
    if (cancel.stop_requested()) return failure(name + ": decoding was cancelled");
    return AudioDecodeResult{std::make_shared<const AudioClip>(name, channels, rate, std::move(stream)), {}};
}

}  // namespace beatfall
