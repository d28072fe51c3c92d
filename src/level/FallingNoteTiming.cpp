#include "level/FallingNoteTiming.h"

#include "level/CameraScript.h"
#include "level/LiveCircles.h"
#include "level/SizeUtils.h"
#include "level/rules/Note.h"

namespace beatfall {

FallingNoteTiming::FallingNoteTiming(std::shared_ptr<const LiveCircles> circles, const CameraScript& play)
    : circles_(std::move(circles)), play_(play) {}

float FallingNoteTiming::offsetMsOf(const Note& note, float buttonsTop, float speed) {
    if (!(speed > 0)) return 0;
    // The drawn circle's centre lies 0.864 below the reference point and meets the buttons' top at the moment.
    const float drawnCentre = note.position.y - SizeUtils::getCircleCenterOffset().y;
    return (buttonsTop - drawnCentre) / speed * 1000.0F;
}

void FallingNoteTiming::takeNewHits(std::vector<float>& offsetsMs) {
    if (!circles_) return;
    const Vec2 field = SizeUtils::getScreenSizeInSpace();
    const float buttonsTop = SizeUtils::kButtonHeight - field.y / 2;
    // Well beyond the field: a note hit at the bottom edge is still found.
    const Rect everywhere{{0, 0}, {field.x * 4, field.y * 4}};
    circles_->field().notesOverlapping(everywhere, notes_);
    for (const Note* note : notes_) {
        if (note->state == Note::State::NotHited) {
            counted_.erase(note->id);
            continue;
        }
        if (!counted_.insert(note->id).second) continue;
        offsetsMs.push_back(offsetMsOf(*note, buttonsTop, play_.speed));
    }
}

}  // namespace beatfall
