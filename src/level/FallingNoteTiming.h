#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "play/rules/HitTimingSource.h"

namespace beatfall {

class CameraScript;
class LiveCircles;
struct Note;

// How early or late hits are, read off the falling notes as the play places them: a note's circle is on the top
// edge of the lane buttons at its moment, so a note just hit that is still above that edge was hit early, by the
// distance over the falling speed. Judged in the frame the hit is seen, so to within a frame; a judgement that
// records each hit's own timing can take this one's place behind HitTimingSource.
class FallingNoteTiming : public HitTimingSource {
public:
    FallingNoteTiming(std::shared_ptr<const LiveCircles> circles, const CameraScript& play);
    void takeNewHits(std::vector<float>& offsetsMs) override;

    // The offset of a note hit now, at this falling speed (world units a second); for tests.
    static float offsetMsOf(const Note& note, float buttonsTop, float speed);

private:
    std::shared_ptr<const LiveCircles> circles_;
    const CameraScript& play_;
    std::unordered_set<std::uint64_t> counted_;  // hit notes already reported, until they fall anew
    std::vector<Note*> notes_;
};

}  // namespace beatfall
