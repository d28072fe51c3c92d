/*
 * Moves a note down the field, works out its hit box and keeps the score of its hit and hold.
 * startFall reads lineDuration, so that must be set first; fallTo then moves the note each frame,
 * and yAt and hitBoxAt work out other times from the last position and fall rate. startHitting
 * opens a hold, tickHold adds to it and holdIsOver tells when it has run out.
 */
#include "level/rules/Note.h"

#include <algorithm>
#include <cmath>

#include "level/rules/FieldGeometry.h"

namespace beatfall {
namespace {

float songPitch(float pitch) { return pitch > 0 ? pitch : 1.0F; }

}  // namespace

void Note::startFall(float speed, float pitch, double now) {
    fieldAt = kNotFalling;
    momentAt = kNotFalling;
    hitAt = kNotFalling;
    holdReleasedAt = kNotFalling;
    fallRate = speed / songPitch(pitch) / 1000.0F;
    holdPoint = {};
    isHoldBegun = false;
    heldByLane = 0;
    lineScore = 0;
    lastTime = now;
    holdLength = lineDuration == 0 ? 0 : speed / pitch * lineDuration;
}

// A lineDuration of 0 marks a tap note, whose box has a fixed height.
Vec2 Note::hitBoxSize() const {
    if (lineDuration == 0) return {kHitBoxWidth, kTapHitBoxHeight};
    return {kHitBoxWidth, holdLength + kHeldHitBoxExtra};
}

Vec2 Note::hitBoxOffset() const {
    constexpr float centre = FieldGeometry::kCircleCenterOffset;
    if (lineDuration == 0) return {0, -centre / 2 - kTapHitBoxHeight / 2};
    const float height = holdLength + kHeldHitBoxExtra;
    // Puts the bottom edge at -centre - 0.4 and the top edge at holdLength - centre.
    return {0, height / 2 - kHeldHitBoxExtra - centre};
}

Rect Note::hitBox() const { return hitBoxAt(fieldAt); }

Rect Note::hitBoxAt(double at) const {
    // Measured as a collider on a node of the pulse's scale measures it, so that the judgement is the one the
    // game always made.
    const Vec2 scale{pulse.scale(), pulse.scale()};
    const Vec2 reference{position.x, yAt(at)};
    return Rect{reference + hitBoxOffset() * scale, hitBoxSize() * Vec2{std::abs(scale.x), std::abs(scale.y)}};
}

// Extrapolates from fieldAt without moving the note, so `at` may lie before or after it; the floor
// in fall is not applied here.
float Note::yAt(double at) const {
    if (!std::isfinite(fieldAt) || !std::isfinite(at) || at == fieldAt) return position.y;
    return position.y - fallRate * static_cast<float>(at - fieldAt);
}

void Note::fall(float speed, float seconds) {
    position.y = std::max(position.y - speed * seconds, kFallFloorY - holdLength);
}

void Note::fallTo(double now, double previous, float speed, float pitch) {
    if (!std::isfinite(fieldAt)) fieldAt = previous;
    const float songSpeed = songPitch(pitch);
    // In seconds of game time, as a steady frame gives them.
    fall(speed, static_cast<float>((now - fieldAt) / 1000.0 / songSpeed));
    fieldAt = now;
    fallRate = speed / songSpeed / 1000.0F;
}

// With a progress mark and mScore 2 the score is 26. The mark is cleared once used, and for a hold
// the score is also its first payment.
Note::Hit Note::startHitting(std::int32_t mScore) {
    if (state != State::NotHited) return {HitKind::None, 0};
    score = percent > 0 ? mScore * kProgressScoreFactor : mScore;
    percent = 0;
    if (lineDuration == 0) {
        state = State::Hited;
        return {HitKind::Tap, score};
    }
    state = State::Hitting;
    lineScore += score;
    return {HitKind::Hold, score};
}

void Note::beginHold(Vec2 at, float viewBottom) {
    holdPoint = {at.x, std::max(at.y, viewBottom)};
    isHoldBegun = true;
}

// Pays at most once per call, and time beyond the interval is not carried over. With a last tick
// at 10.0 and a release at 10.2, a call at 10.5 measures only 0.2 s and pays nothing.
void Note::tickHold(double now) {
    const double at = std::isfinite(holdReleasedAt) ? std::min(now, holdReleasedAt) : now;
    if (state != State::Hitting || at - lastTime <= kHoldTickSeconds) return;
    lineScore += score;
    lastTime = at;
}

bool Note::holdIsOver(float centerOffset) const {
    const float lower = (isHoldBegun ? holdPoint.y : position.y) - centerOffset;
    const float upper = position.y + holdLength - centerOffset;
    return upper < lower;
}

void Note::park() {
    isStarted = false;
    heldByLane = 0;
    lineDuration = 0;
    holdLength = 0;
    state = State::NotHited;
}

}  // namespace beatfall
