#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace beatfall {

// A song folder's "song.json": what the catalogue says of the song beside its chart and audio. Keys are those of
// the catalogue entry (id, title, coinPrice, viedoNeeded, minStar, minCrown, minCup, minDiamond, minScore, msl,
// leaderboardId) plus "category" (the id of its category) and "previewStart" (seconds into the song where its
// preview begins) and "chart" (the difficulty of a chart.osu, chart.sm or chart.ssc). id, title and category are
// required; the rest default to an open song. Ids from ImportedSongIds::kFirst on are the players' own.
struct SongMetadata {
    std::int32_t id = 0;
    std::string title;
    std::string category;
    std::int32_t coinPrice = 0;
    std::int32_t viedoNeeded = 0;
    std::int32_t minStar = 0;
    std::int32_t minCrown = 0;
    std::int32_t minCup = 0;
    std::int32_t minDiamond = 0;
    std::int32_t minScore = 0;
    // The score ceiling; SongFolder works it out from the chart when song.json gives none.
    std::int64_t msl = 30000;
    std::optional<std::size_t> mslLine;  // where song.json gives "msl"; empty when it gives none
    std::string leaderboardId;
    std::optional<double> previewStart;
    // Which difficulty of an osu! or StepMania chart is the song ("Hard"); needed when the chart holds several.
    std::optional<std::string> chart;

    // The song's own problems each as "file:line: reason" (an unknown key, a value of the wrong kind, an id of
    // the built-in song); `refusals` gets them and the result is whatever could be read.
    static SongMetadata read(const std::filesystem::path& file, std::vector<std::string>& refusals);
};

}  // namespace beatfall
