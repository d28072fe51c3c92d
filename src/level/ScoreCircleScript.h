#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class Node;

// The floating "+N" that a hit leaves behind: it shows the points the play session paid for the hit, floats away
// and removes itself (parked for reuse when its template has a pool). It counts nothing: a hit scores whether or
// not its label is shown.
class ScoreCircleScript : public Component {
public:
    static constexpr double kLifetimeSeconds = 1.3;
    static constexpr const char* kFloatClip = "float";

    void update() override;

    // Shows the points a hit was paid.
    void showPoints(std::int32_t points);
    // A parked copy taken again: back to the state of a new one (its views are restored by CircleFactory).
    void renew();

    // Bound by CircleFactory; copies keep the template's references.
    Node* addedScoreText = nullptr;
    Node* plusText = nullptr;        // plus sign placed for a one-digit number
    Node* plusTextForTen = nullptr;  // plus sign placed for a longer number
    Node* picture = nullptr;         // the circle behind the number
    Node* pool = nullptr;            // where finished copies wait to be reused; null: they are destroyed

private:
    void remove();

    // Game time at which the copy goes; a plain timer, so that a hit starts no sequence. Negative: not set.
    double removeAt_ = -1;
};

}  // namespace beatfall
