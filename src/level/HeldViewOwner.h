#pragma once

namespace beatfall {

class Component;

// The owner of a view that rides on it (a circle's hold point, its progress label): the view tells it when it goes
// first (by its own timer or with the field being cleared), so that the owner lets go of it.
class HeldViewOwner {
public:
    virtual ~HeldViewOwner() = default;
    virtual void forget(const Component& view) = 0;
};

}  // namespace beatfall
