#include "engine/audio/AudioStream.h"

#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/audio/Mp3Reader.h"

namespace beatfall {
namespace {

// How long the decoder sleeps when the ring is full: a small share of the ring's four seconds.
constexpr auto kIdleWait = std::chrono::milliseconds(2);

}  // namespace

AudioStream::AudioStream(std::unique_ptr<Mp3Reader> reader)
    : reader_(std::move(reader)),
      channels_(reader_->channels()),
      frameCount_(reader_->frameCount()),
      blocks_(kBlocks),
      samples_(static_cast<std::size_t>(kBlocks) * kBlockFrames * 2),
      history_(static_cast<std::size_t>(kHistoryFrames) * 2) {
    decoder_ = std::jthread([this](std::stop_token stop) { decode(std::move(stop)); });
}

// The jthread asks the decoder to stop (which also stops a read inside mpg123) and joins it.
AudioStream::~AudioStream() = default;

void AudioStream::waitUntilFilled(const std::stop_token& cancel) const {
    while (!cancel.stop_requested() && !failed_.load(std::memory_order_acquire) &&
           written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire) < kBlocks &&
           static_cast<std::int64_t>(written_.load(std::memory_order_acquire)) * kBlockFrames < frameCount_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AudioStream::decode(std::stop_token stop) {
    reader_->startStreaming(stop);
    std::vector<float> scratch(static_cast<std::size_t>(kBlockFrames) * static_cast<std::size_t>(channels_));
    std::uint32_t epoch = 0;
    std::int64_t next = 0;
    while (!stop.stop_requested()) {
        if (const std::uint32_t asked = requestedEpoch_.load(std::memory_order_acquire); asked != epoch) {
            epoch = asked;
            next = requestedFrame_.load(std::memory_order_relaxed);
            if (std::string error = reader_->seek(next); !error.empty()) return fail(std::move(error), stop);
        }
        const std::uint64_t written = written_.load(std::memory_order_relaxed);
        if (written - read_.load(std::memory_order_acquire) >= static_cast<std::uint64_t>(kBlocks)) {
            std::this_thread::sleep_for(kIdleWait);
            continue;
        }
        // After the last frame the stream goes on from its first, for a song that loops.
        if (next >= frameCount_) {
            next = 0;
            if (std::string error = reader_->seek(0); !error.empty()) return fail(std::move(error), stop);
        }
        const std::size_t slot = written % kBlocks;
        Block& block = blocks_[slot];
        block.epoch = epoch;
        block.firstFrame = next;
        std::string error;
        block.frames = readBlock(samples_.data() + slot * kBlockFrames * 2, next, scratch, error);
        next += block.frames;
        if (block.frames > 0) written_.store(written + 1, std::memory_order_release);
        if (!error.empty()) return fail(std::move(error), stop);
    }
}

// Reads the next block's frames, spread to stereo. A stream that ends before the length its scan gave was cut short
// (or changed) after it was opened.
int AudioStream::readBlock(float* stereo, std::int64_t next, std::vector<float>& scratch, std::string& error) {
    const int wanted = static_cast<int>(std::min<std::int64_t>(kBlockFrames, frameCount_ - next));
    bool ended = false;
    const int got = reader_->read(scratch.data(), wanted, ended, error);
    for (int frame = 0; frame < got; ++frame) {
        const float left = scratch[static_cast<std::size_t>(frame * channels_)];
        stereo[2 * frame] = left;
        stereo[2 * frame + 1] = channels_ == 2 ? scratch[static_cast<std::size_t>(frame * 2 + 1)] : left;
    }
    if (error.empty() && got < wanted) {
        error = "the stream ends at frame " + std::to_string(next + got) + " of its " + std::to_string(frameCount_) +
                ": the file was cut short";
    }
    return got;
}

void AudioStream::fail(std::string error, const std::stop_token& stop) {
    error_ = reader_->name() + ": " + std::move(error);
    // A stream stopped by its owner is not a fault. Logged before the failure shows, so that whoever sees it
    // finds it told.
    if (!stop.stop_requested()) Log::error("Audio: ", error_);
    failed_.store(true, std::memory_order_release);
}

int AudioStream::blocksReady() const {
    return static_cast<int>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

std::string AudioStream::error() const { return failed_.load(std::memory_order_acquire) ? error_ : std::string(); }

std::size_t AudioStream::bytesHeld() const {
    return sizeof(float) * (samples_.size() + history_.size()) + sizeof(Block) * blocks_.size();
}

double AudioStream::decoderCpuSeconds() const {
    clockid_t clock{};
    timespec spent{};
    if (pthread_getcpuclockid(const_cast<std::jthread&>(decoder_).native_handle(), &clock) != 0) return 0;
    if (clock_gettime(clock, &spent) != 0) return 0;
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) * 1e-9;
}

AudioStream::Pulled AudioStream::pull(std::int64_t first, float* out, int frames) {
    int got = fromHistory(first, out, frames);
    while (got < frames) {
        const std::int64_t at = first + got;
        const std::uint64_t front = read_.load(std::memory_order_relaxed);
        if (front == written_.load(std::memory_order_acquire)) {
            // Checked before the ring is looked at again: blocks published before the failure are still played.
            const bool failed = failed_.load(std::memory_order_acquire);
            if (failed && front == written_.load(std::memory_order_acquire)) return {got, true};
            break;
        }
        const Block& block = blocks_[front % kBlocks];
        if (block.epoch != wantedEpoch_) {
            releaseFront(front);
            continue;
        }
        if (at < block.firstFrame + frontOffset_ || at >= block.firstFrame + block.frames) {
            askFor(at);
            continue;
        }
        frontOffset_ = static_cast<int>(at - block.firstFrame);
        const int count = std::min(frames - got, block.frames - frontOffset_);
        const float* from = samples_.data() + (front % kBlocks) * kBlockFrames * 2 + 2 * frontOffset_;
        std::copy(from, from + 2 * count, out + 2 * got);
        remember(at, from, count);
        got += count;
        frontOffset_ += count;
        if (frontOffset_ == block.frames) releaseFront(front);
    }
    return {got, false};
}

void AudioStream::releaseFront(std::uint64_t front) {
    frontOffset_ = 0;
    read_.store(front + 1, std::memory_order_release);
}

// The blocks in the ring now are of the old epoch and are let go as they come to the front.
void AudioStream::askFor(std::int64_t frame) {
    requestedFrame_.store(frame, std::memory_order_relaxed);
    requestedEpoch_.store(++wantedEpoch_, std::memory_order_release);
}

int AudioStream::fromHistory(std::int64_t first, float* out, int frames) const {
    const std::int64_t oldest = historyEnd_ - historyCount_;
    if (first < oldest || first >= historyEnd_) return 0;
    const int count = static_cast<int>(std::min<std::int64_t>(frames, historyEnd_ - first));
    for (int i = 0; i < count; ++i) {
        const std::size_t slot = static_cast<std::size_t>((first + i) % kHistoryFrames) * 2;
        out[2 * i] = history_[slot];
        out[2 * i + 1] = history_[slot + 1];
    }
    return count;
}

void AudioStream::remember(std::int64_t first, const float* frames, int count) {
    if (first != historyEnd_) historyCount_ = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t slot = static_cast<std::size_t>((first + i) % kHistoryFrames) * 2;
        history_[slot] = frames[2 * i];
        history_[slot + 1] = frames[2 * i + 1];
    }
    historyEnd_ = first + count;
    historyCount_ = std::min(historyCount_ + count, kHistoryFrames);
}

}  // namespace beatfall
