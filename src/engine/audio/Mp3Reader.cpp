#include "engine/audio/Mp3Reader.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/Mp3Signature.h"

namespace beatfall {

// What the reader may spend reading its stream, shared by every pass over it (the bounded scan, the format probe,
// mpg123's own scan and the reads). A sound stream is read a few times over; a crafted one can make the decoder seek
// back and read the same bytes again and again inside a single call that cannot be stopped (its resync), so the
// reads themselves are where it is stopped: past the bytes or the time a stream of that size needs, or once a stop
// is asked for.
struct Mp3Reader::ReadBudget {
    std::uint64_t bytesLeft = 0;
    std::chrono::steady_clock::time_point deadline;
    std::stop_token cancel;
    // Why reading was stopped, or empty.
    std::string refusal;

    ReadBudget(std::size_t streamBytes, const Mp3ReadLimits& limits, std::stop_token stop)
        : bytesLeft(static_cast<std::uint64_t>(streamBytes) * limits.readsPerByte + limits.spareReadBytes),
          deadline(std::chrono::steady_clock::now() +
                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(
                       limits.seconds + limits.secondsPerMebibyte * static_cast<double>(streamBytes) / (1 << 20)))),
          cancel(std::move(stop)),
          streamBytes_(streamBytes) {}

    // A new pass over a playing stream: the bytes of a whole pass again, and no time limit.
    void renewForPass(const Mp3ReadLimits& limits) {
        bytesLeft = static_cast<std::uint64_t>(streamBytes_) * limits.readsPerByte + limits.spareReadBytes;
        deadline = std::chrono::steady_clock::time_point::max();
    }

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

    std::size_t streamBytes() const { return streamBytes_; }

private:
    std::size_t streamBytes_;
};

// The replaced reader's view of the stream: a file through its descriptor, or bytes in memory.
struct Mp3Reader::Source {
    std::optional<RegularFile> file;
    std::span<const unsigned char> bytes;
    std::size_t offset = 0;
    ReadBudget* budget = nullptr;

    bool isFile() const { return file.has_value(); }
    int descriptor() const { return file->descriptor(); }
};

void Mp3Reader::HandleCloser::operator()(mpg123_handle_struct* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
}

namespace {

using Handle = std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)>;

void closeHandle(mpg123_handle* handle) {
    mpg123_close(handle);
    mpg123_delete(handle);
}

mpg123_ssize_t readSource(void* opaque, void* buffer, size_t size) {
    auto& source = *static_cast<Mp3Reader::Source*>(opaque);
    if (source.isFile()) {
        if (!source.budget->allows(size)) return -1;
        while (true) {
            const ssize_t got = ::read(source.descriptor(), buffer, size);
            if (got >= 0 || errno != EINTR) return got;
        }
    }
    const std::size_t count = std::min(size, source.bytes.size() - source.offset);
    if (!source.budget->allows(count)) return -1;
    std::memcpy(buffer, source.bytes.data() + source.offset, count);
    source.offset += count;
    return static_cast<mpg123_ssize_t>(count);
}

off_t seekSource(void* opaque, off_t offset, int whence) {
    auto& source = *static_cast<Mp3Reader::Source*>(opaque);
    if (!source.budget->allows(0)) return -1;
    if (source.isFile()) return ::lseek(source.descriptor(), offset, whence);
    off_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<off_t>(source.offset);
    if (whence == SEEK_END) base = static_cast<off_t>(source.bytes.size());
    const off_t target = base + offset;
    if (target < 0) return -1;
    // Like lseek, a position past the end is allowed; reads there give nothing.
    source.offset = std::min(static_cast<std::size_t>(target), source.bytes.size());
    return target;
}

// Opens the stream from its start on a handle.
int openOn(mpg123_handle* handle, Mp3Reader::Source& source) {
    if (source.isFile()) {
        if (::lseek(source.descriptor(), 0, SEEK_SET) != 0) return MPG123_ERR;
    } else {
        source.offset = 0;
    }
    const int replaced = mpg123_replace_reader_handle(handle, readSource, seekSource, nullptr);
    return replaced == MPG123_OK ? mpg123_open_handle(handle, &source) : replaced;
}

std::string mpg123Reason(mpg123_handle* handle) { return mpg123_strerror(handle); }

mpg123_handle* newHandle(std::string& error) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    int code = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &code);
    if (!handle) {
        error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    // The clip is the stream's own rate; a frame of another rate is refused, never resampled inside the decoder:
    // its resampler works out positions frame by frame up to the count an Info tag claims (tens of millions), and
    // a 987-byte stream kept its scan busy for 8 s.
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    return handle;
}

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
std::string scanBounded(Mp3Reader::Source& source, Mp3Reader::ReadBudget& budget) {
    std::string error;
    Handle handle(newHandle(error), closeHandle);
    if (!handle) return error;
    if (openOn(handle.get(), source) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle.get());
    const std::size_t streamBytes = budget.streamBytes();
    const std::size_t mostFrames = streamBytes / kSmallestFrameBytes + kSpareFrames;
    std::optional<FrameFormat> first;
    for (std::size_t frames = 0;; ++frames) {
        if (frames % kFramesBetweenStopChecks == 0 && budget.cancel.stop_requested()) return "decoding was cancelled";
        if (frames > mostFrames) {
            return "the stream gives more frames than its " + std::to_string(streamBytes) + " bytes can hold";
        }
        const int code = mpg123_framebyframe_next(handle.get());
        if (code == MPG123_DONE) return {};
        // Damage inside the stream is the read's to report, with the samples read until then.
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) return budget.refusal;
        // Frames of another rate or channel count would only fail the read later, after the decoder's own scan
        // (which cannot be stopped): they are refused here, where it costs a frame header.
        const FrameFormat format = formatOf(handle.get());
        if (!first) first = format;
        if (format != *first) return "the format changes inside the stream";
    }
}

// The output format is fixed when the first frame is parsed, so the stream is opened once to learn its rate and
// channels, then again with only 32-bit float at exactly that rate and channel count allowed.
std::string openForFloatOutput(mpg123_handle* handle, Mp3Reader::Source& source, long& rate, int& channels) {
    int encoding = 0;
    if (openOn(handle, source) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle);
    if (mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK) {
        return "cannot read the stream's format: " + mpg123Reason(handle);
    }
    mpg123_close(handle);
    if (channels != 1 && channels != 2) return "unsupported channel count " + std::to_string(channels);
    mpg123_format_none(handle);
    if (mpg123_format(handle, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK) {
        return "the decoder cannot give float output: " + mpg123Reason(handle);
    }
    if (openOn(handle, source) != MPG123_OK) return "cannot open the stream: " + mpg123Reason(handle);
    // Scanning every frame header before reading makes the length exact even without a length tag, and gives the
    // index that seeks land on exact frames with.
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

// The file's first bytes, for the signature check; empty (with `error` set) when they cannot be read.
std::vector<unsigned char> readProbe(int descriptor, std::string& error) {
    std::vector<unsigned char> probe(Mp3Signature::kProbeBytes);
    const ssize_t got = ::pread(descriptor, probe.data(), probe.size(), 0);
    if (got < 0) error = std::string("cannot read the file: ") + std::strerror(errno);
    probe.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return probe;
}

}  // namespace

Mp3Reader::Mp3Reader(std::string name, std::size_t streamBytes, Mp3ReadLimits limits, std::stop_token cancel)
    : name_(std::move(name)),
      limits_(limits),
      budget_(std::make_unique<ReadBudget>(streamBytes, limits, std::move(cancel))),
      source_(std::make_unique<Source>(Source{std::nullopt, {}, 0, budget_.get()})) {}

Mp3Reader::~Mp3Reader() = default;

std::size_t Mp3Reader::streamBytes() const { return budget_->streamBytes(); }

std::unique_ptr<Mp3Reader> Mp3Reader::openFile(const std::filesystem::path& file, std::stop_token cancel,
                                               Mp3ReadLimits limits, std::string& error) {
    const std::string name = file.string();
    const auto fail = [&](const std::string& reason) {
        error = name + ": " + reason;
        return nullptr;
    };
    // A FIFO or a folder under the song's name must not block or reach the decoder.
    RegularFile opened = RegularFile::open(file, O_RDONLY);
    if (!opened.isOpen()) return fail("cannot open the file: " + opened.error());
    const auto probe = readProbe(opened.descriptor(), error);
    if (!error.empty()) return fail(error);
    if (auto reason = Mp3Signature::check(probe); !reason.empty()) return fail(reason);
    struct stat status {};
    if (::fstat(opened.descriptor(), &status) != 0) {
        return fail(std::string("cannot read the file's size: ") + std::strerror(errno));
    }
    std::unique_ptr<Mp3Reader> reader(
        new Mp3Reader(name, static_cast<std::size_t>(status.st_size), limits, std::move(cancel)));
    reader->source_->file.emplace(std::move(opened));
    if (auto reason = reader->open(); !reason.empty()) return fail(reason);
    return reader;
}

std::unique_ptr<Mp3Reader> Mp3Reader::openMemory(std::span<const unsigned char> bytes, std::string name,
                                                 std::stop_token cancel, Mp3ReadLimits limits, std::string& error) {
    const auto probe = bytes.first(std::min(bytes.size(), Mp3Signature::kProbeBytes));
    if (auto reason = Mp3Signature::check(probe); !reason.empty()) {
        error = name + ": " + reason;
        return nullptr;
    }
    std::unique_ptr<Mp3Reader> reader(new Mp3Reader(std::move(name), bytes.size(), limits, std::move(cancel)));
    reader->source_->bytes = bytes;
    if (auto reason = reader->open(); !reason.empty()) {
        error = reader->name_ + ": " + reason;
        return nullptr;
    }
    return reader;
}

// What a step reports after its reads were stopped is a symptom; the budget's refusal is the cause.
std::string Mp3Reader::refused(const std::string& reason) const {
    return budget_->refusal.empty() ? reason : budget_->refusal;
}

std::string Mp3Reader::open() {
    if (auto reason = scanBounded(*source_, *budget_); !reason.empty()) return refused(reason);
    std::string error;
    handle_.reset(newHandle(error));
    if (!handle_) return error;
    if (auto reason = openForFloatOutput(handle_.get(), *source_, rate_, channels_); !reason.empty()) {
        return refused(reason);
    }
    const off_t length = mpg123_length(handle_.get());
    frameCount_ = length > 0 ? static_cast<std::int64_t>(length) : 0;
    return {};
}

int Mp3Reader::read(float* out, int frames, bool& ended, std::string& error) {
    ended = false;
    const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(channels_);
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t filled = 0;
    const std::size_t wanted = frameBytes * static_cast<std::size_t>(frames);
    while (filled < wanted) {
        if (budget_->cancel.stop_requested()) {
            error = "decoding was cancelled";
            break;
        }
        size_t got = 0;
        const int code = mpg123_read(handle_.get(), bytes + filled, wanted - filled, &got);
        if (code == MPG123_NEW_FORMAT || (got > 0 && !formatChecked_)) {
            if (auto reason = checkNewFormat(handle_.get(), rate_, channels_); !reason.empty()) {
                error = refused(reason);
                break;
            }
            formatChecked_ = true;
        }
        filled += got;
        // The read that reports MPG123_DONE may still carry the last samples: they are kept.
        if (code == MPG123_DONE) {
            ended = true;
            break;
        }
        if (code != MPG123_OK && code != MPG123_NEW_FORMAT) {
            error = refused("decoding failed: " + mpg123Reason(handle_.get()));
            break;
        }
    }
    if (error.empty() && !budget_->refusal.empty()) error = budget_->refusal;
    return static_cast<int>(filled / frameBytes);
}

std::string Mp3Reader::seek(std::int64_t frame) {
    budget_->renewForPass(limits_);
    const off_t at = mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET);
    if (at < 0) return refused("cannot seek in the stream: " + mpg123Reason(handle_.get()));
    if (at != static_cast<off_t>(frame)) return "the stream has no frame " + std::to_string(frame);
    return {};
}

void Mp3Reader::startStreaming(std::stop_token cancel) {
    budget_->cancel = std::move(cancel);
    budget_->renewForPass(limits_);
}

}  // namespace beatfall
