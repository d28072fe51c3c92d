#pragma once

#include <cstdint>
#include <limits>

#include "engine/Vec2.h"
#include "level/rules/SizePulse.h"

namespace beatfall {

// One falling note as the rules see it: where its reference point is (its drawn circle lies 0.864 below), how long
// it is held, how far it has been played and how big it is now. Its hit box comes from these alone.
struct Note {
    enum class State : std::int32_t { NotHited = 0, Hited = 1, Hitting = 2, FinishHitting = 3 };

    static constexpr float kHitBoxWidth = 0.2F;
    static constexpr float kTapHitBoxHeight = 0.8F;
    // A held note's box reaches this far below its trail: the lower half of the drawn circle.
    static constexpr float kHeldHitBoxExtra = 0.4F;
    static constexpr float kRecycleBelowY = -10.0F;
    static constexpr float kFallFloorY = -500.0F;
    // A float, as the hold has always compared it with the seconds since the last tick.
    static constexpr float kHoldTickSeconds = 0.3F;
    static constexpr std::int32_t kProgressScoreFactor = 13;
    static constexpr double kNotFalling = std::numeric_limits<double>::quiet_NaN();

    // What a hit started.
    enum class HitKind { None, Tap, Hold };
    struct Hit {
        HitKind kind;
        std::int32_t score;  // the hit's points before the difficulty's and the step's bonus
    };

    std::uint64_t id = 0;
    Vec2 position;             // the reference point, in world units
    bool isStarted = false;    // falling; false while parked for reuse
    float lineDuration = 0;    // song seconds; 0 for a tap note
    float holdLength = 0;      // world units the note falls while its hold lasts
    std::int32_t percent = 0;  // progress mark (20, 40, 60, 80) or 0
    State state = State::NotHited;
    std::int32_t score = 0;      // points of the hit that started
    std::int32_t lineScore = 0;  // points collected by the current hold
    double lastTime = 0;         // hold-clock seconds of the last hold tick (see tickHold)
    // When the last finger left the note's lane while it was held, in hold-clock seconds; NaN while held on.
    double holdReleasedAt = kNotFalling;
    bool isHoldBegun = false;
    std::int32_t heldByLane = 0;  // the lane (from the right) whose button holds the note since its hit; 0: none
    Vec2 holdPoint;               // where the hold began
    SizePulse pulse;
    // The note falls on the field clock (milliseconds that run with the song; see CameraScript): the field time its
    // position stands at, and how fast it falls, in world units per field millisecond. A released note stands at its
    // start at the field time its fall is due (its moment less the look-ahead), so where it is follows from the
    // clock and its moment alone; a note placed by hand (NaN) starts falling with the frame that first moves it.
    double fieldAt = kNotFalling;
    float fallRate = 0;
    // The field time of its moment in the chart, when its circle meets the lane buttons (NaN for a note placed by
    // hand), and of the press that hit it (NaN while not hit): the hit was hitAt - momentAt early or late.
    double momentAt = kNotFalling;
    double hitAt = kNotFalling;

    // A new fall: the hold's length at a falling speed and audio pitch, the hold state cleared.
    void startFall(float speed, float pitch, double now);
    // The hit box without the pulse: its size and its centre's offset from the reference point.
    Vec2 hitBoxSize() const;
    Vec2 hitBoxOffset() const;
    // The hit box in the world, swollen with the pulse.
    Rect hitBox() const;
    // Down by speed × seconds; its top (the end of its trail) never below the floor far under the view, so a note
    // that is somehow not recycled stops there rather than falling for ever.
    void fall(float speed, float seconds);
    // Falls to field time `now` at `speed` world units per second of a song played at `pitch`; a note placed by hand
    // falls from `previous`, the frame before.
    void fallTo(double now, double previous, float speed, float pitch);
    // Its reference point's height at field time `at` (where it was placed, for a note placed by hand that has not
    // fallen yet).
    float yAt(double at) const;
    // The hit box at field time `at`, swollen with the pulse it has now.
    Rect hitBoxAt(double at) const;
    // Hit by a lane button, worth mScore (1 or 2); 13 times that with a progress mark. Only a note not yet hit
    // goes on.
    Hit startHitting(std::int32_t mScore);
    // A held note's hold begins where its reference point stands when it is hit (`at`); one hit below the view
    // holds at the view's bottom edge, where the finger is.
    void beginHold(Vec2 at, float viewBottom);
    // While held, the hold pays its score again every 0.3 s of the hold clock (game time as the song plays it: the
    // field clock in seconds at the song's pitch), but not past the moment its finger lifted.
    void tickHold(double now);
    // The hold's trail has passed below its lower end: the hold is over.
    bool holdIsOver(float centerOffset) const;
    // The note's box has been through the view and left it at the bottom.
    bool hasLeftViewBelow(const Rect& view) const { return hitBox().top() < view.bottom(); }
    // Far enough below the view, trail and all, to be used again: judged by the trail as it was laid out (at the
    // speed and pitch of its fall), so that a long hold is recycled as soon as its trail has gone.
    bool isFarBelow() const { return top() < kRecycleBelowY; }
    // The upper end of the note's trail (its reference point for a tap note).
    float top() const { return position.y + holdLength; }
    // Parked for reuse: a tap note's box, not hit.
    void park();
};

}  // namespace beatfall
