#include "level/ViewPool.h"

#include "engine/Node.h"

namespace beatfall {

Node* ViewPool::take(Node& parking, Node& parent) {
    const auto& parked = parking.children();
    for (auto it = parked.rbegin(); it != parked.rend(); ++it) {
        Node& copy = **it;
        // One destroyed while parked (a cleared field) goes at the end of the frame; it must not be handed out.
        if (copy.destroyPending()) continue;
        Node::reparent(copy, parent);
        copy.setActive(true);
        return &copy;
    }
    return nullptr;
}

void ViewPool::park(Node& copy, Node& parking) {
    if (copy.destroyPending()) return;
    copy.setActive(false);
    Node::reparent(copy, parking);
}

void ViewPool::release(Node& copy, Node* parking) {
    if (parking != nullptr) {
        park(copy, *parking);
        return;
    }
    copy.setActive(false);
    copy.destroy();
}

}  // namespace beatfall
