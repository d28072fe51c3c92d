#pragma once

#include <cstdint>
#include <unordered_map>

namespace beatfall {

class CircleScript;

// The note circles of one play screen that are alive, by node id. A lane button keeps the circles it holds by id
// and finds them here, so a circle removed from the field is never touched again, even when a new circle is made
// at the address of the old one. Shared by the controller, its circles and the buttons, it outlives each of them.
class LiveCircles {
public:
    void add(std::uint64_t nodeId, CircleScript& circle) { circles_[nodeId] = &circle; }
    void remove(std::uint64_t nodeId) { circles_.erase(nodeId); }
    CircleScript* find(std::uint64_t nodeId) const {
        const auto found = circles_.find(nodeId);
        return found != circles_.end() ? found->second : nullptr;
    }
    std::size_t size() const { return circles_.size(); }

private:
    std::unordered_map<std::uint64_t, CircleScript*> circles_;
};

}  // namespace beatfall
