#pragma once

namespace beatfall {

class Node;

// Finished copies of a template (floating scores, hold points, progress labels) wait hidden under a parking node,
// so that the next copy reuses a view tree instead of building one: steady play allocates nothing for them.
// The parked copies are exactly the parking node's children.
class ViewPool {
public:
    // A parked copy moved to the end of parent's children (drawn above its siblings, like a new one) and shown
    // again; null when none is parked.
    static Node* take(Node& parking, Node& parent);
    // Hides the copy and parks it. A copy already being destroyed is left to go.
    static void park(Node& copy, Node& parking);
    // A finished copy goes back to its pool, or is hidden and destroyed when it has none.
    static void release(Node& copy, Node* parking);
};

}  // namespace beatfall
