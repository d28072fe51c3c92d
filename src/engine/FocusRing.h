#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace beatfall {

// Which button the keyboard is on. Each frame it is told the buttons that can take the focus (those of the
// topmost dialog, or of the screen) and the keys pressed; Tab and Shift+Tab go round them in reading order (top
// to bottom, right to left, as Persian reads), the arrows go to the nearest button that way (one in line first:
// its box level with the focused one's across the move), and Enter or Space
// press the focused button, or the main button when none is focused. When a new dialog comes up the focus moves to
// its main button (or nowhere), so Enter presses the main button at once; when the focused button goes, to the
// button nearest where it was, so the player keeps their place.
class FocusRing {
public:
    struct Candidate {
        std::uint64_t id = 0;  // the button's node id
        Vec2 position;         // its centre on the canvas
        bool isDefault = false;
        Vec2 size;  // its box as drawn, on the canvas
    };
    enum class Key { None, Next, Previous, Up, Down, Left, Right, Press };

    // The key a key name stands for; None for keys the ring does not use.
    static Key keyOf(std::string_view name);

    // The buttons of this frame, in any order, and the dialog (or screen, 0) they belong to.
    void setCandidates(std::uint64_t scope, const std::vector<Candidate>& candidates);
    // Moves the focus; for Press, the id of the button to press (0: none).
    std::uint64_t handle(Key key);

    std::uint64_t focused() const { return focused_; }
    // Shown once the keyboard has been used, hidden again by a touch or a click of the mouse.
    bool visible() const { return visible_; }
    void hide() { visible_ = false; }

private:
    const Candidate* find(std::uint64_t id) const;
    std::uint64_t defaultId() const;
    std::uint64_t stepInReadingOrder(int direction) const;
    std::uint64_t nearestToward(Vec2 direction) const;
    // The button nearest a place, the first in reading order among equals; 0 without buttons.
    std::uint64_t nearestTo(Vec2 place) const;

    std::vector<Candidate> candidates_;  // in reading order
    std::optional<std::uint64_t> scope_;
    std::uint64_t focused_ = 0;
    Vec2 focusedAt_;  // where the focused button was last seen
    bool visible_ = false;
};

}  // namespace beatfall
