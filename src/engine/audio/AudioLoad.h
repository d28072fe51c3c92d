#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace beatfall {

// Decodes an MP3 in the background. A sequence can `co_await` it (it has isDone()); the frame loop never waits.
// Destroying it before it is done cancels the decode and waits for the thread to notice, which is quick: the
// decoder checks for cancellation between frames.
//
// A song is streamed (AudioClip::streamMp3File): the load checks and scans the whole file and decodes its first
// seconds; the rest is decoded as it plays. A short sound (a jingle, a preview) is decoded whole. A downloaded
// song is checked: decoded to its end once without keeping its samples, then streamed.
class AudioLoad {
public:
    enum class Kind { Whole, Streamed, Checked };

    explicit AudioLoad(std::filesystem::path file, Kind kind = Kind::Whole);
    AudioLoad(std::vector<unsigned char> bytes, std::string name);
    ~AudioLoad();
    AudioLoad(const AudioLoad&) = delete;
    AudioLoad& operator=(const AudioLoad&) = delete;

    bool isDone() const;
    // Blocks until every load started so far in the process is done. The deterministic backend calls it at each
    // frame boundary, so that a load ends at the same frame however fast the machine decodes.
    static void waitForAll();
    // The decoded clip once done; null before that and after a failure.
    std::shared_ptr<const AudioClip> clip() const;
    // Why the decode failed; empty while running and after a success.
    std::string error() const;

private:
    struct Outcome {
        std::mutex mutex;
        bool done = false;
        AudioDecodeResult result;
    };

    // The loads still decoding, across the process.
    struct InFlight {
        std::mutex mutex;
        std::condition_variable settled;
        int count = 0;
    };
    static InFlight& inFlight();
    static void begin();
    static void finish(Outcome& outcome, AudioDecodeResult result);

    std::shared_ptr<Outcome> outcome_;
    std::jthread worker_;
};

}  // namespace beatfall
