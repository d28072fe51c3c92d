#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

struct Note;

// The notes on the play field, in the order they were made: which are over a lane button, which are in the view.
// The field keeps each note's place, not the note itself: a note belongs to whoever made it and leaves the field
// (remove) before it goes.
class PlayField {
public:
    void add(Note& note);
    void remove(std::uint64_t noteId);
    Note* find(std::uint64_t noteId) const;
    std::size_t size() const { return notes_.size(); }

    // The notes whose hit boxes overlap the area (edges count), each once, in the order they were made.
    void notesOverlapping(const Rect& area, std::vector<Note*>& out) const;
    // The same with every note where it was (or will be) at field time `at`.
    void notesOverlappingAt(const Rect& area, double at, std::vector<Note*>& out) const;

private:
    std::vector<Note*> notes_;
    std::unordered_map<std::uint64_t, Note*> byId_;
};

}  // namespace beatfall
