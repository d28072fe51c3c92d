#pragma once

#include <array>
#include <vector>

#include "play/rules/HitTimingSource.h"

namespace beatfall {

// The early or late of each hit as the judgement found it: the press's song time less the note's moment, told by
// the lane button that judged it, so the bar shows what the player did whatever the frame rate. Only the newest
// kKept hits not yet taken are held (the bar shows fewer), so a play with the bar off keeps nothing more and a
// frame never allocates.
class JudgedHitTiming : public HitTimingSource {
public:
    static constexpr int kKept = 32;

    // A hit `offsetMs` after its note's moment (negative: before); a value that is not a number is no hit.
    void record(double offsetMs);
    // The hits since the last call, oldest first.
    void takeNewHits(std::vector<float>& offsetsMs) override;

private:
    std::array<float, kKept> pending_{};
    int first_ = 0;
    int count_ = 0;
};

}  // namespace beatfall
