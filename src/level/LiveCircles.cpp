/*
 * Keeps two records of each live circle in step under its node id: the note in the play field and
 * the view in a map. Area queries ask the field for notes, then viewsOf() turns those into circles
 * through the map.
 */
#include "level/LiveCircles.h"

#include "engine/Node.h"
#include "level/CircleScript.h"

namespace beatfall {

void LiveCircles::add(CircleScript& circle) {
    const std::uint64_t id = circle.node().id();
    // The note must carry the id before any query, because viewsOf() finds the circle by note->id.
    circle.note().id = id;
    circles_[id] = &circle;
    field_.add(circle.note());
}

void LiveCircles::remove(std::uint64_t nodeId) {
    field_.remove(nodeId);
    circles_.erase(nodeId);
}

CircleScript* LiveCircles::find(std::uint64_t nodeId) const {
    const auto found = circles_.find(nodeId);
    return found != circles_.end() ? found->second : nullptr;
}

void LiveCircles::circlesOverlapping(const Rect& area, std::vector<Note*>& notes,
                                     std::vector<CircleScript*>& out) const {
    field_.notesOverlapping(area, notes);
    viewsOf(notes, out);
}

void LiveCircles::circlesOverlappingAt(const Rect& area, double at, std::vector<Note*>& notes,
                                       std::vector<CircleScript*>& out) const {
    field_.notesOverlappingAt(area, at, notes);
    viewsOf(notes, out);
}

void LiveCircles::viewsOf(const std::vector<Note*>& notes, std::vector<CircleScript*>& out) const {
    out.clear();
    for (const Note* note : notes) {
        // A note with no registered view is skipped, so out can be shorter than notes.
        if (CircleScript* circle = find(note->id)) out.push_back(circle);
    }
}

}  // namespace beatfall
