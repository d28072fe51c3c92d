/*
 * Keeps the same note pointers twice: a vector that preserves the order of adding for the overlap
 * queries, and a map that answers by id. Adding and removing must change both.
 */
#include "level/rules/PlayField.h"

#include <algorithm>

#include "level/rules/Note.h"

namespace beatfall {

void PlayField::add(Note& note) {
    // An id already on the field is ignored, and the first note keeps its place.
    if (!byId_.emplace(note.id, &note).second) return;
    notes_.push_back(&note);
}

void PlayField::remove(std::uint64_t noteId) {
    const auto found = byId_.find(noteId);
    if (found == byId_.end()) return;
    // Erased from the vector first, because the pointer is read from the map entry that goes next.
    std::erase(notes_, found->second);
    byId_.erase(found);
}

Note* PlayField::find(std::uint64_t noteId) const {
    const auto found = byId_.find(noteId);
    return found != byId_.end() ? found->second : nullptr;
}

void PlayField::notesOverlapping(const Rect& area, std::vector<Note*>& out) const {
    out.clear();
    for (Note* note : notes_) {
        if (note->hitBox().overlaps(area)) out.push_back(note);
    }
}

void PlayField::notesOverlappingAt(const Rect& area, double at, std::vector<Note*>& out) const {
    out.clear();
    for (Note* note : notes_) {
        if (note->hitBoxAt(at).overlaps(area)) out.push_back(note);
    }
}

}  // namespace beatfall
