#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace beatfall {

class Mp3Reader;

// A song decoded as it plays: a thread of its own reads the stream ahead of the player into a fixed ring of blocks,
// and the audio thread takes frames from it without a lock, an allocation or a read of the file (a single-producer,
// single-consumer ring: the decoder writes blocks, the audio thread reads them).
//
// The ring holds about four seconds, whatever the song's length. The decoder reads on from where it is and, after
// the last frame, from the first again, so that a looping song wraps without a gap; a pull for any other frame
// asks it to seek there (through the stream's frame index: exactly there) and gets nothing until it has. The last
// frames pulled are kept, so that the converter's short step back after a pitch change is served at once.
//
// A read that fails (a file cut short or damaged after it was opened) ends the stream: its error is kept and
// logged, and the frames decoded before it still play.
class AudioStream {
public:
    static constexpr int kBlockFrames = 4096;
    static constexpr int kBlocks = 48;
    static constexpr int kHistoryFrames = 2048;

    // Starts the decoder thread, which fills the ring from the reader's first frame.
    explicit AudioStream(std::unique_ptr<Mp3Reader> reader);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int channels() const { return channels_; }
    std::int64_t frameCount() const { return frameCount_; }

    // Blocks until the ring is full, the stream has ended or `cancel` is asked: a new song starts without waiting
    // for its decoder.
    void waitUntilFilled(const std::stop_token& cancel) const;

    struct Pulled {
        int frames = 0;
        // No frame is to come: the stream failed and everything decoded before has been pulled.
        bool ended = false;
    };
    // Audio thread. Copies up to `frames` stereo frames (L R, a mono stream on both) from clip frame `first` on into
    // `out`; fewer when the decoder has not caught up (or is seeking there) or at the clip's end.
    Pulled pull(std::int64_t first, float* out, int frames);

    // Blocks decoded and not yet played through (some may be of a place the player has since left).
    int blocksReady() const;
    // Why the stream ended early; empty while it reads on.
    std::string error() const;
    // The bytes the stream holds for its samples, whatever the song's length.
    std::size_t bytesHeld() const;
    // CPU seconds the decoder thread has spent so far.
    double decoderCpuSeconds() const;

private:
    struct Block {
        std::int64_t firstFrame = 0;
        int frames = 0;
        std::uint32_t epoch = 0;
    };

    void decode(std::stop_token stop);
    int readBlock(float* stereo, std::int64_t next, std::vector<float>& scratch, std::string& error);
    void fail(std::string error, const std::stop_token& stop);
    void releaseFront(std::uint64_t front);
    void askFor(std::int64_t frame);
    int fromHistory(std::int64_t first, float* out, int frames) const;
    void remember(std::int64_t first, const float* frames, int count);

    std::unique_ptr<Mp3Reader> reader_;
    int channels_;
    std::int64_t frameCount_;

    std::vector<Block> blocks_;
    std::vector<float> samples_;  // kBlocks × kBlockFrames stereo frames
    std::atomic<std::uint64_t> written_{0};  // blocks published by the decoder
    std::atomic<std::uint64_t> read_{0};     // blocks released by the audio thread
    std::atomic<std::int64_t> requestedFrame_{0};
    std::atomic<std::uint32_t> requestedEpoch_{0};
    std::atomic<bool> failed_{false};
    std::string error_;  // written once before failed_ is set

    // The audio thread's own: the epoch it waits for, how far into the front block it is, and the history.
    std::uint32_t wantedEpoch_ = 0;
    int frontOffset_ = 0;
    std::vector<float> history_;
    std::int64_t historyEnd_ = 0;
    int historyCount_ = 0;

    std::jthread decoder_;
};

}  // namespace beatfall
