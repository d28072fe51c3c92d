#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stop_token>
#include <string>

#include "engine/RegularFile.h"

struct mpg123_handle_struct;

namespace beatfall {

// What reading one MP3 may cost, set by the stream's size: a damaged stream that keeps the decoder searching
// (resyncing) through the same bytes, or one that takes far longer than its size needs, is refused.
struct Mp3ReadLimits {
    // A sound stream is read about four times over while it is opened and read whole (the bounded scan, the
    // format, mpg123's scan, the read).
    std::uint64_t readsPerByte = 32;
    std::uint64_t spareReadBytes = 1 << 20;
    // A 5 MB song decodes in well under a second optimised and in seconds under the sanitizers.
    double seconds = 10;
    double secondsPerMebibyte = 4;
};

// One MP3 stream opened through libmpg123 and checked before any sample is read: its signature, a bounded walk
// over its frame headers (refusing a stream that gives more frames than its bytes can hold or changes format), float
// output at the stream's own rate and channels, gapless (encoder delay and padding removed), and mpg123's scan, so
// that frameCount() is the exact encoded length and seek() lands on an exact frame through the scan's index.
//
// A file is opened once; its descriptor stays with the reader. Every read of the stream is counted against the
// limits: while opening and reading whole against the time and bytes the stream's size allows; once streaming,
// each pass over the stream (from a seek on) against the bytes alone, since a playing song reads in real time.
// Not thread-safe: one thread reads it at a time.
class Mp3Reader {
public:
    // The reader's own parts, named here so that mpg123's read callbacks reach them.
    struct ReadBudget;
    struct Source;

    static std::unique_ptr<Mp3Reader> openFile(const std::filesystem::path& file, std::stop_token cancel,
                                               Mp3ReadLimits limits, std::string& error);
    // The bytes must outlive the reader.
    static std::unique_ptr<Mp3Reader> openMemory(std::span<const unsigned char> bytes, std::string name,
                                                 std::stop_token cancel, Mp3ReadLimits limits, std::string& error);
    ~Mp3Reader();
    Mp3Reader(const Mp3Reader&) = delete;
    Mp3Reader& operator=(const Mp3Reader&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return static_cast<int>(rate_); }
    std::int64_t frameCount() const { return frameCount_; }
    std::size_t streamBytes() const;

    // Reads up to `frames` frames (channels interleaved) into `out`. Returns the frames read: fewer only at the
    // stream's end (`ended` set) or on a failure (`error` set, with its reason).
    int read(float* out, int frames, bool& ended, std::string& error);
    // Moves to an exact frame; empty on success, else why not. Starts a new pass once streaming.
    std::string seek(std::int64_t frame);
    // From now on each pass is held to the stream's bytes only, with no time limit, and `cancel` stops a read.
    void startStreaming(std::stop_token cancel);

private:
    struct HandleCloser {
        void operator()(mpg123_handle_struct* handle) const;
    };

    Mp3Reader(std::string name, std::size_t streamBytes, Mp3ReadLimits limits, std::stop_token cancel);
    std::string open();
    std::string refused(const std::string& reason) const;

    std::string name_;
    Mp3ReadLimits limits_;
    std::unique_ptr<ReadBudget> budget_;
    std::unique_ptr<Source> source_;
    std::unique_ptr<mpg123_handle_struct, HandleCloser> handle_;
    long rate_ = 0;
    int channels_ = 0;
    std::int64_t frameCount_ = 0;
    bool formatChecked_ = false;
};

}  // namespace beatfall
