#include "samples/ChartCensus.h"

#include <algorithm>

#include "level/rules/BeatScheduler.h"

namespace beatfall {

std::int64_t ChartCensus::circlesOn(const MusicItem& level, Difficulty difficulty) {
    MusicItem copy = level;
    BeatScheduler scheduler;
    scheduler.reset(copy, 0);
    std::int32_t last = 0;
    for (const auto* list : {&level.beatList, &level.longBeatList, &level.doubleLongBeatList}) {
        if (!list->empty()) last = std::max(last, list->back());
    }
    std::int64_t circles = 0;
    // With no look-ahead every note is due once the clock passes the last one (a finished cursor's next moment
    // lies beyond any clock); one call gives one note.
    while (const auto note = scheduler.takeNote(last, difficulty)) {
        const bool twice = note->kind == BeatScheduler::NoteKind::DoubleTap ||
                           note->kind == BeatScheduler::NoteKind::DoubleHold;
        circles += twice ? 2 : 1;
    }
    return circles;
}

double ChartCensus::circlesPerSecond(const MusicItem& level, Difficulty difficulty, double songSeconds) {
    return songSeconds > 0 ? static_cast<double>(circlesOn(level, difficulty)) / songSeconds : 0;
}

}  // namespace beatfall
