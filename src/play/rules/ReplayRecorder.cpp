/*
 * Collects a play's events as they are reported and hands them out in the order ReplayFile::write
 * demands. Lanes and choices both pass through add; finished sorts a copy, so recording can go on
 * after it.
 */
#include "play/rules/ReplayRecorder.h"

#include <algorithm>
#include <cmath>

namespace beatfall {

void ReplayRecorder::lane(Replay::EventKind kind, std::uint16_t step, double clockMs, int laneFromRight) {
    if (laneFromRight < 1 || laneFromRight > 6) return;
    add(kind, static_cast<std::uint8_t>(laneFromRight), step, clockMs);
}

void ReplayRecorder::choice(Replay::ChoiceKind kind, std::uint16_t step, double clockMs) {
    add(Replay::EventKind::Choice, static_cast<std::uint8_t>(kind), step, clockMs);
}

void ReplayRecorder::add(Replay::EventKind kind, std::uint8_t lane, std::uint16_t step, double clockMs) {
    // NaN, infinite and negative clocks become 0; 12.3456 ms becomes 12346.
    const double micros = std::isfinite(clockMs) ? std::max(0.0, std::round(clockMs * 1000.0)) : 0.0;
    replay_.events.push_back({static_cast<std::int64_t>(micros), kind, lane, step});
}

Replay ReplayRecorder::finished() const {
    Replay replay = replay_;
    putInClockOrder(replay.events);
    return replay;
}

void ReplayRecorder::putInClockOrder(std::vector<Replay::Event>& events) {
    // The sort must be stable, or a press and a lift at one moment could change places.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.step != b.step ? a.step < b.step : a.atMicros < b.atMicros;
    });
}

}  // namespace beatfall
