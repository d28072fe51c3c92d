#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace beatfall {

// One difficulty of a chart read from another game's format (osu!mania, StepMania), before it is folded into a
// level: its notes with their exact times in milliseconds of the song's audio and the columns they were written in.
struct ImportedChart {
    struct Note {
        std::int32_t startMs = 0;
        std::optional<std::int32_t> endMs;  // a held note's (or roll's) end
        int column = 0;
        bool operator==(const Note&) const = default;
    };

    std::string title;
    std::string artist;
    std::string chartName;    // the difficulty's name in the file ("Hard", "Insane", an edit's description)
    std::string audioFile;    // the song's audio, as the chart names it (beside the chart)
    std::vector<Note> notes;  // in time order; chords are notes of equal start
    // Milliseconds of one beat where the chart starts, for the count-in; 0 when the chart says no tempo.
    double beatMs = 0;
    std::optional<std::int32_t> previewMs;
};

}  // namespace beatfall
