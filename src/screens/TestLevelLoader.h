#pragma once

#include "engine/Component.h"

namespace beatfall {

// Plays the developer test level: "final.txt" and "final.mp3" dropped into the "ZRV4T" folder of the data
// folder. The chart is parsed, stored as a publishable level file next to them, and played in tutorial mode on
// easy. A chart without beats, audio that cannot be read, or a chart the level validator refuses (UTF-16 text,
// lines out of order, an end far past the song) is reported, with the chart's lines, and not played.
class TestLevelLoader : public Component {
public:
    static constexpr std::int64_t kMsl = 30000;

    void start() override { startSequence(LoadTestMusic()); }
    Sequence LoadTestMusic();

    // The outcome, for whoever waits on the loader.
    bool finished() const { return finished_; }
    bool started() const { return started_; }

private:
    bool finished_ = false;
    bool started_ = false;
};

}  // namespace beatfall
