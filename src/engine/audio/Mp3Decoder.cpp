#include "engine/audio/Mp3Decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/RegularFile.h"
#include "engine/audio/Mp3Signature.h"

namespace beatfall {
namespace {

struct HandleCloser {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

// What one decode may spend reading its stream, shared by every pass over it (the bounded scan, the format
// probe, mpg123's own scan and the read). A sound stream is read a few times over; a crafted one can make the
// decoder seek back and read the same bytes again and again inside a single call that cannot be stopped (its
// resync), so the reads themselves are where it is stopped: past the bytes or the time a stream of that size
// needs, or once a stop is asked for.
struct ReadBudget {
    std::uint64_t bytesLeft = 0;
    std::chrono::steady_clock::time_point deadline;
    std::stop_token cancel;
    // Why reading was stopped, or empty.
    std::string refusal;

    ReadBudget(std::size_t streamBytes, const Mp3Decoder::Limits& limits, std::stop_token stop)
        : bytesLeft(static_cast<std::uint64_t>(streamBytes) * limits.readsPerByte + limits.spareReadBytes),
          deadline(std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                       limits.seconds + limits.secondsPerMebibyte * static_cast<double>(streamBytes) / (1 << 20)))),
          cancel(std::move(stop)),
          streamBytes_(streamBytes) {}

    // Whether `count` more bytes may be read; sets the refusal when not.
    bool allows(std::size_t count) {
        if (!refusal.empty()) return false;
        if (cancel.stop_requested()) {
            refusal = "decoding was cancelled";
        } else if (count > bytesLeft) {
            refusal = "the decoder reads far more than the stream's " + std::to_string(streamBytes_) +
                      " bytes (a damaged stream it keeps searching through)";
        } else if (std::chrono::steady_clock::now() > deadline) {
            refusal = "the stream takes far longer to decode than its " + std::to_string(streamBytes_) +
                      " bytes should";
        } else {
            bytesLeft -= count;
            return true;
        }
        return false;
    }

private:
    std::size_t streamBytes_;
};

// The replaced reader's view of an MP3 in memory.
struct MemoryStream {
    std::span<const unsigned char> bytes;
    ReadBudget& budget;
    std::size_t offset = 0;
};

mpg123_ssize_t readMemory(void* handle, void* buffer, size_t size) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    const std::size_t count = std::min(size, stream.bytes.size() - stream.offset);
    if (!stream.budget.allows(count)) return -1;
    std::memcpy(buffer, stream.bytes.data() + stream.offset, count);
    stream.offset += count;
    return static_cast<mpg123_ssize_t>(count);
}

off_t seekMemory(void* handle, off_t offset, int whence) {
    auto& stream = *static_cast<MemoryStream*>(handle);
    if (!stream.budget.allows(0)) return -1;
    off_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<off_t>(stream.offset);
    if (whence == SEEK_END) base = static_cast<off_t>(stream.bytes.size());
    const off_t target = base + offset;
    if (target < 0) return -1;
    // Like lseek, a position past the end is allowed; reads there give nothing.
    stream.offset = std::min(static_cast<std::size_t>(target), stream.bytes.size());
    return target;
}

// The replaced reader's view of an MP3 file, read through its descriptor.
struct FileStream {
    int descriptor;
    ReadBudget& budget;
};

mpg123_ssize_t readFile(void* handle, void* buffer, size_t size) {
    auto& stream = *static_cast<FileStream*>(handle);
    if (!stream.budget.allows(size)) return -1;
    while (true) {
        const ssize_t got = ::read(stream.descriptor, buffer, size);
        if (got >= 0 || errno != EINTR) return got;
    }
}

off_t seekFile(void* handle, off_t offset, int whence) {
    auto& stream = *static_cast<FileStream*>(handle);
    if (!stream.budget.allows(0)) return -1;
    return ::lseek(stream.descriptor, offset, whence);
}

AudioDecodeResult failure(const std::string& name, const std::string& reason) {
    return AudioDecodeResult{nullptr, name + ": " + reason};
}

std::string mpg123Reason(mpg123_handle* handle) { return mpg123_strerror(handle); }

Handle newHandle(std::string& error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int code = MPG123_OK;
    Handle handle(mpg123_new(nullptr, &code));
    if (!handle) {
        error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // The clip is the stream's own rate; a frame of another rate is refused, never resampled inside the decoder:
    // its resampler works out positions frame by frame up to the count an Info tag claims (tens of millions), and
    // a 987-byte stream kept its scan busy for 8 s.
    mpg123_param(handle.get(), MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    return handle;
}

using Opener = std::function<int(mpg123_handle*)>;

// No MPEG audio frame is shorter than this (MPEG-2 Layer III at 8 kbit/s and 24 kHz), so a stream cannot hold
// more frames than its bytes divided by it; a few more allow for rounding.
constexpr std::size_t kSmallestFrameBytes = 24;
constexpr std::size_t kSpareFrames = 16;
// How often the scan looks at the stop token, in frames.
constexpr std::size_t kFramesBetweenStopChecks = 64;

// What a frame's audio is, as far as the output format goes.
struct FrameFormat {
    long rate = 0;
    bool mono = false;
    bool operator==(const FrameFormat&) const = default;
};

FrameFormat formatOf(mpg123_handle* handle) {
    mpg123_frameinfo info{};
    mpg123_info(handle, &info);
    return {info.rate, info.mode == MPG123_M_MONO};
}

// Walks the frame headers on a handle of its own before mpg123_scan does the same in one call that cannot be
// stopped: a crafted stream that makes the decoder read far more frames than its bytes can hold, or a player who
// quits meanwhile, ends the walk at once instead of after the whole stream.
std::string scanBounded(const Opener& open, std::size_t streamBytes, ReadBudget& budget) {
    std::string error;
    Handle handle = newHandle(error);
    if (!handle) return error;
    if (open(handle.get()) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle.get());
    const std::size_t mostFrames = streamBytes / kSmallestFrameBytes + kSpareFrames;
    std::optional<FrameFormat> first;
    for (std::size_t frames = 0;; ++frames) {
        if (frames % kFramesBetweenStopChecks == 0 && budget.cancel.stop_requested()) return "decoding was cancelled";
        if (frames > mostFrames) {
            return "the stream gives more frames than its " + std::to_string(streamBytes) + " bytes can hold";
        }
        const int code = mpg123_framebyframe_next(handle.get());
        if (code == MPG123_DONE) return {};
        // Damage inside the stream is the decode's to report, with the samples read until then.
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) return budget.refusal;
        // Frames of another rate or channel count would only fail the decode later, after the decoder's own scan
        // (which cannot be stopped): they are refused here, where it costs a frame header.
        const FrameFormat format = formatOf(handle.get());
        if (!first) first = format;
        if (format != *first) return "the format changes inside the stream";
    }
}

// The output format is fixed when the first frame is parsed, so the stream is opened once to learn its rate and
// channels, then again with only 32-bit float at exactly that rate and channel count allowed.
std::string openForFloatOutput(mpg123_handle* handle, const Opener& open, long& rate, int& channels) {
    int encoding = 0;
    if (open(handle) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle);
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        return "cannot read the stream's format: " + mpg123Reason(handle);
    }
    mpg123_close(handle);
    if (channels != 1 && channels != 2) return "unsupported channel count " + std::to_string(channels);
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK) {
        return "the decoder cannot give float output: " + mpg123Reason(handle);
    }
    if (open(handle) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle);
    // Scanning every frame header before reading makes the length exact even without a length tag.
    if (mpg123_scan(handle) != MPG123_OK) return "cannot scan the stream: " + mpg123Reason(handle);
    long floatRate = 0;
    int floatChannels = 0;
    if (mpg123_getformat(handle, &floatRate, &floatChannels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_FLOAT_32 || floatRate != rate || floatChannels != channels) {
        return "the decoder refused float output";
    }
    return {};
}

// The format asked for takes effect with the next frame, which the read reports as MPG123_NEW_FORMAT.
std::string checkNewFormat(mpg123_handle* handle, long expectedRate, int expectedChannels) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    mpg123_getformat(handle, &rate, &channels, &encoding);
    if (encoding != MPG123_ENC_FLOAT_32) return "the decoder refused float output";
    if (channels != expectedChannels || rate != expectedRate) return "the format changes inside the stream";
    return {};
}

// Reads the whole stream. The read that reports MPG123_DONE may still carry the last samples: they are kept.
std::string readAll(mpg123_handle* handle, long rate, int channels, std::vector<float>& samples,
                    std::stop_token cancel) {
    std::vector<float> chunk(16384);
    bool formatChecked = false;
    while (true) {
        if (cancel.stop_requested()) return "decoding was cancelled";
        size_t bytes = 0;
        const int code = mpg123_read(handle, chunk.data(), chunk.size() * sizeof(float), &bytes);
        if (code == MPG123_NEW_FORMAT || (bytes > 0 && !formatChecked)) {
            if (auto reason = checkNewFormat(handle, rate, channels); !reason.empty()) return reason;
            formatChecked = true;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<long>(bytes / sizeof(float)));
        if (code == MPG123_DONE) break;
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) return "decoding failed: " + mpg123Reason(handle);
    }
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return {};
}

AudioDecodeResult decode(const Opener& open, std::size_t streamBytes, std::string name, ReadBudget& budget) {
    // What a step reports after its reads were stopped is a symptom; the budget's refusal is the cause.
    const auto refused = [&](const std::string& reason) {
        return failure(name, budget.refusal.empty() ? reason : budget.refusal);
    };
    if (auto reason = scanBounded(open, streamBytes, budget); !reason.empty()) return refused(reason);
    std::string error;
    Handle handle = newHandle(error);
    if (!handle) return failure(name, error);
    long rate = 0;
    int channels = 0;
    if (auto reason = openForFloatOutput(handle.get(), open, rate, channels); !reason.empty()) return refused(reason);
    std::vector<float> samples;
    if (const off_t frames = mpg123_length(handle.get()); frames > 0) {
        samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    }
    if (auto reason = readAll(handle.get(), rate, channels, samples, budget.cancel); !reason.empty()) {
        return refused(reason);
    }
    if (!budget.refusal.empty()) return failure(name, budget.refusal);
    if (samples.empty()) return failure(name, "the stream contains no audio");
    auto clip =
        std::make_shared<const AudioClip>(std::move(name), channels, static_cast<int>(rate), std::move(samples));
    return AudioDecodeResult{std::move(clip), {}};
}

// The file's first bytes, for the signature check; empty (with `error` set) when they cannot be read.
std::vector<unsigned char> readProbe(int descriptor, std::string& error) {
    std::vector<unsigned char> probe(Mp3Signature::kProbeBytes);
    const ssize_t got = ::pread(descriptor, probe.data(), probe.size(), 0);
    if (got < 0) error = std::string("cannot read the file: ") + std::strerror(errno);
    probe.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return probe;
}

}  // namespace

AudioDecodeResult Mp3Decoder::decodeFile(const std::filesystem::path& file, std::stop_token cancel) {
    return decodeFile(file, std::move(cancel), Limits{});
}

AudioDecodeResult Mp3Decoder::decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                           std::stop_token cancel) {
    return decodeMemory(bytes, std::move(name), std::move(cancel), Limits{});
}

AudioDecodeResult Mp3Decoder::decodeFile(const std::filesystem::path& file, std::stop_token cancel, Limits limits) {
    const std::string name = file.string();
    // A FIFO or a folder under the song's name must not block or reach the decoder.
    const RegularFile opened = RegularFile::open(file, O_RDONLY);
    if (!opened.isOpen()) return failure(name, "cannot open the file: " + opened.error());
    std::string error;
    const auto probe = readProbe(opened.descriptor(), error);
    if (!error.empty()) return failure(name, error);
    if (auto reason = Mp3Signature::check(probe); !reason.empty()) return failure(name, reason);
    struct stat status {};
    if (::fstat(opened.descriptor(), &status) != 0) {
        return failure(name, std::string("cannot read the file's size: ") + std::strerror(errno));
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    ReadBudget budget(size, limits, std::move(cancel));
    FileStream stream{opened.descriptor(), budget};
    const Opener open = [&stream](mpg123_handle* handle) {
        if (::lseek(stream.descriptor, 0, SEEK_SET) != 0) return static_cast<int>(MPG123_ERR);
        const int replaced = mpg123_replace_reader_handle(handle, readFile, seekFile, nullptr);
        return replaced == MPG123_OK ? mpg123_open_handle(handle, &stream) : replaced;
    };
    return decode(open, size, name, budget);
}

AudioDecodeResult Mp3Decoder::decodeMemory(std::span<const unsigned char> bytes, std::string name,
                                           std::stop_token cancel, Limits limits) {
    const auto probe = bytes.first(std::min(bytes.size(), Mp3Signature::kProbeBytes));
    if (auto reason = Mp3Signature::check(probe); !reason.empty()) return failure(name, reason);
    ReadBudget budget(bytes.size(), limits, std::move(cancel));
    MemoryStream stream{bytes, budget};
    const Opener open = [&stream](mpg123_handle* handle) {
        stream.offset = 0;
        const int replaced = mpg123_replace_reader_handle(handle, readMemory, seekMemory, nullptr);
        return replaced == MPG123_OK ? mpg123_open_handle(handle, &stream) : replaced;
    };
    return decode(open, bytes.size(), std::move(name), budget);
}

}  // namespace beatfall
