/*
 * Encodes interleaved float samples as a constant bitrate MP3 with LAME and writes it to disk.
 * encode opens a configured encoder, feeds it slice by slice, flushes it and finally patches the
 * tag frame at the front; that order matters, because the tag is only complete after the flush.
 * encodeToFile passes the result to writeFile, which replaces the target by renaming a finished
 * temporary file. Failures are thrown as Mp3EncodeError.
 */
#include "engine/audio/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace beatfall {
namespace {

// Closes the encoder on every way out of encode, including a throw in the middle of a slice.
struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using Lame = std::unique_ptr<lame_global_flags, LameCloser>;

// LAME's worst case for one call's output, from lame.h: 1.25 × samples + 7200.
std::size_t outputBound(std::size_t frames) { return frames + frames / 4 + 7200; }

// The settings only take effect through lame_init_params, so each one has to be made before that
// call.
Lame openEncoder(const Mp3Encoder::Format& format) {
    if (format.channels != 1 && format.channels != 2) {
        throw Mp3EncodeError("MP3 encoding needs mono or stereo, not " + std::to_string(format.channels) + " channels");
    }
    if (format.sampleRate <= 0 || format.bitrateKbps <= 0) {
        throw Mp3EncodeError("MP3 encoding needs a positive sample rate and bitrate");
    }
    Lame lame(lame_init());
    if (!lame) throw Mp3EncodeError("cannot start the MP3 encoder");
    lame_set_num_channels(lame.get(), format.channels);
    lame_set_in_samplerate(lame.get(), format.sampleRate);
    lame_set_mode(lame.get(), format.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame.get(), format.bitrateKbps);
    lame_set_VBR(lame.get(), vbr_off);
    // Makes LAME reserve the first frame of the output for the tag that encode fills in at the
    // end.
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_quality(lame.get(), 2);
    if (lame_init_params(lame.get()) < 0) {
        throw Mp3EncodeError("the MP3 encoder refuses " + std::to_string(format.sampleRate) + " Hz at " +
                             std::to_string(format.bitrateKbps) + " kbit/s");
    }
    return lame;
}

// LAME returns a byte count, or a negative code on failure. Zero is no error: the encoder may hold
// samples back until a later call.
void check(int written, const char* step) {
    if (written < 0)
        throw Mp3EncodeError(std::string("MP3 encoding failed while ") + step + " (LAME error " +
                             std::to_string(written) + ")");
}

}  // namespace

std::vector<unsigned char> Mp3Encoder::encode(std::span<const float> samples, const Format& format) {
    Lame lame = openEncoder(format);
    // Runs after openEncoder has limited the channels to 1 or 2, so the remainder never divides by
    // zero. Five floats in stereo, for instance, are refused.
    if (samples.size() % static_cast<std::size_t>(format.channels) != 0) {
        throw Mp3EncodeError("the samples do not make whole frames");
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(format.channels);
    std::vector<unsigned char> out;
    std::vector<unsigned char> chunk;

    // In slices, so that LAME's int frame count and the chunk buffer stay small whatever the length.
    constexpr std::size_t kSliceFrames = 65536;
    // 150000 frames go in as slices of 65536, 65536 and 18928.
    for (std::size_t first = 0; first < frames; first += kSliceFrames) {
        const std::size_t count = std::min(kSliceFrames, frames - first);
        // A full slice gets 65536 + 16384 + 7200 = 89120 bytes.
        chunk.resize(outputBound(count));
        const float* slice = samples.data() + first * static_cast<std::size_t>(format.channels);
        // The count is per channel, so a full stereo slice reads 131072 floats. Mono has no right
        // channel and passes null for it.
        const int written =
            format.channels == 2
                ? lame_encode_buffer_interleaved_ieee_float(lame.get(), slice, static_cast<int>(count), chunk.data(),
                                                            static_cast<int>(chunk.size()))
                : lame_encode_buffer_ieee_float(lame.get(), slice, nullptr, static_cast<int>(count), chunk.data(),
                                                static_cast<int>(chunk.size()));
        check(written, "encoding");
        out.insert(out.end(), chunk.begin(), chunk.begin() + written);
    }
    chunk.resize(7200);
    // Brings out the samples LAME still holds; without it the end of the song would be missing.
    const int flushed = lame_encode_flush(lame.get(), chunk.data(), static_cast<int>(chunk.size()));
    check(flushed, "flushing");
    out.insert(out.end(), chunk.begin(), chunk.begin() + flushed);

    // The first frame was a placeholder; now that the delay and padding are known, the real tag replaces it.
    std::vector<unsigned char> tag(out.size());
    const std::size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    // A size above the buffer's means LAME wrote no tag, and zero means there is none; both leave
    // the output as it is. Otherwise the tag overwrites the reserved bytes in place, so the audio
    // after it does not shift.
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag.data(), tagSize);
    return out;
}

void Mp3Encoder::encodeToFile(std::span<const float> samples, const Format& format, const std::filesystem::path& file) {
    writeFile(encode(samples, format), file);
}

// Writes "song.mp3" as "song.mp3.partial" beside it first, so that an existing file stays whole
// until the new bytes are complete.
void Mp3Encoder::writeFile(std::span<const unsigned char> bytes, const std::filesystem::path& file) {
    auto temporary = file;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check because buffered bytes may only fail to reach the disk here, and
        // before the rename so that no handle is still open on the file.
        out.close();
        if (!out) {
            // A failed removal must not hide the write error thrown next.
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw Mp3EncodeError("cannot write " + file.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        throw Mp3EncodeError("cannot write " + file.string() + ": " + error.message());
    }
}

}  // namespace beatfall
