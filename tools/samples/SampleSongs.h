#pragma once

#include <cstdint>
#include <vector>

#include "samples/SampleSong.h"

namespace beatfall {

// The sample catalogue the build composes: twelve songs from 80 to 170 beats a minute in three categories,
// some free and some opened by coins, a video, stars, crowns or cups.
class SampleSongs {
public:
    static const std::vector<SampleSong>& all();
    static const std::vector<SampleCategory>& categories();
    // Throws std::out_of_range naming the id when there is no such song.
    static const SampleSong& song(std::int32_t id);
};

}  // namespace beatfall
