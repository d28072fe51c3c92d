#pragma once

#include <cstdint>
#include <vector>

#include "engine/FocusRing.h"
#include "engine/Vec2.h"

namespace beatfall {

class Canvas;
class Input;
class Node;
class Scene;

// Turns touches into button clicks on the UI canvas: a touch that begins on a button and ends on the same
// button clicks it, unless a scroll view claimed the touch for a drag on the way. The topmost button (drawn last)
// takes the touch; a button outside the box of a clipping ancestor takes none there.
class ButtonDispatcher {
public:
    void dispatch(const Input& input, const Canvas& canvas, Scene& scene);
    // The keyboard: moves the focus ring among the buttons of the topmost dialog (or of the screen) and presses
    // the focused or main button with Enter or Space.
    void dispatchKeys(const Input& input, const Canvas& canvas, Scene& scene);
    // The button the keyboard is on, when the ring shows; null otherwise.
    const Node* focusedButton() const;
    // Forgets touches held on buttons of a scene that is going away.
    void reset() { held_.clear(); }

private:
    struct Held {
        int touchId;
        Node* button;
        // The button's node id: the pointer alone may by then name a newer node made in the old one's memory.
        std::uint64_t buttonId;
    };
    // The held button if it is still drawn (the same node, not a newer one at its address); null otherwise.
    Node* stillDrawn(const Held& held) const;
    static void click(Node& button);
    // `clip` is the box (in canvas units) that the node's clipping ancestors leave visible.
    void collectInDrawOrder(const Canvas& canvas, Node& node, const Rect& clip);
    Node* buttonAt(const Canvas& canvas, Vec2 point) const;
    void collectFocusCandidates();
    std::vector<Held> held_;
    FocusRing ring_;
    std::vector<FocusRing::Candidate> candidates_;
    std::vector<Node*> candidateNodes_;
    const Canvas* canvas_ = nullptr;
    // Reused from touch to touch: the active canvas nodes in draw order, and the siblings still to visit.
    std::vector<Node*> drawn_;
    std::vector<Rect> drawnClips_;  // beside drawn_: where each drawn node may take a touch
    std::vector<Node*> siblings_;
};

}  // namespace beatfall
