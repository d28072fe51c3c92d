#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"
#include "level/CircleRoll.h"
#include "level/rules/PlayField.h"

namespace beatfall {

class CircleScript;

// The note circles of one play screen that are alive: their notes on the play field and their views, by node id.
// A lane button keeps the circles it holds by id and finds them here, so a circle removed from the field is never
// touched again, even when a new circle is made at the address of the old one. Shared by the controller, its
// circles and the buttons, it outlives each of them.
class LiveCircles : public CircleRoll {
public:
    // The circle's note joins the field under the circle's node id.
    void add(CircleScript& circle);
    void remove(std::uint64_t nodeId) override;
    CircleScript* find(std::uint64_t nodeId) const;
    std::size_t size() const { return circles_.size(); }

    const PlayField& field() const { return field_; }
    // The circles whose notes' hit boxes overlap the area, each once, in the order they were made. `notes` is
    // scratch space, reused so that a frame allocates nothing.
    void circlesOverlapping(const Rect& area, std::vector<Note*>& notes, std::vector<CircleScript*>& out) const;
    // The same with every note where it was at field time `at`.
    void circlesOverlappingAt(const Rect& area, double at, std::vector<Note*>& notes,
                              std::vector<CircleScript*>& out) const;

private:
    void viewsOf(const std::vector<Note*>& notes, std::vector<CircleScript*>& out) const;

    PlayField field_;
    std::unordered_map<std::uint64_t, CircleScript*> circles_;
};

}  // namespace beatfall
