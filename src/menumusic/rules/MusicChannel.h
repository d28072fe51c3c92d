#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace beatfall {

class Random;

// What the menu music's one channel does next. The channel is silent, loading one clip, or playing; whether it
// plays is the audio source's to say, so each request is told. At most one load is pending: a request while one
// is pending starts no second load. Every load carries the generation it was started in; stopping moves to a new
// generation, so a load that finishes after a stop (or after another load replaced it) is let go unplayed.
class MusicChannel {
public:
    struct Load {
        std::uint64_t generation = 0;
        std::string resource;

        bool operator==(const Load&) const = default;
    };
    struct JingleDecision {
        bool stopSource = false;   // the channel was playing: it stops, and this request plays nothing
        std::optional<Load> load;  // otherwise the jingle's load to start, unless one is pending

        bool operator==(const JingleDecision&) const = default;
    };

    // The menu theme: nothing while the source plays or a load is pending; otherwise a random intro's load.
    std::optional<Load> requestIntro(bool sourcePlaying, Random& random);
    // Winning jingle 1 or 2. Throws std::out_of_range for another number.
    JingleDecision requestJingle(bool sourcePlaying, int which);
    // Stops the channel: a pending load is cancelled.
    void stop();

    // True when the load of `generation` has finished and its clip is to be played; the channel is no longer
    // loading either way. False for a load that was cancelled or replaced.
    bool finishLoad(std::uint64_t generation, bool succeeded);
    // Whether a load of this generation is still wanted.
    bool isPending(std::uint64_t generation) const { return loading_ && generation == generation_; }
    bool loading() const { return loading_; }
    std::uint64_t generation() const { return generation_; }

private:
    Load begin(std::string resource);

    std::uint64_t generation_ = 0;
    bool loading_ = false;
};

}  // namespace beatfall
