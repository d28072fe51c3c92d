/*
 * Turns one finger's touches into a clamped scroll offset and places the content from it. Each
 * update either follows the tracked finger or, with none down, coasts on the velocity the last
 * drag left. Both paths move through setOffset, which keeps the range, positions the content and
 * reports changes.
 */
#include "engine/runtime/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

void ScrollView::setViewportSize(Vec2 size) {
    viewport_ = size;
    node().clipSize = size;
    setOffset(offset_);
}

float ScrollView::viewportLength() const { return axis == ScrollAxis::Vertical ? viewport_.y : viewport_.x; }

void ScrollView::setContentLength(float length) {
    contentLength_ = std::max(0.0F, length);
    setOffset(offset_);
}

float ScrollView::maxOffset() const { return std::max(0.0F, contentLength_ - viewportLength()); }

// With content 3000 long in a 1920 window the maximum is 1080, so asking for 1200 gives 1080.
// Content is placed even when the offset stands still, since the viewport may have changed.
void ScrollView::setOffset(float offset) {
    const float clamped = std::clamp(offset, 0.0F, maxOffset());
    const bool moved = clamped != offset_;
    offset_ = clamped;
    placeContent();
    if (moved && onPositionChanged) onPositionChanged();
}

void ScrollView::start() {
    node().clipSize = viewport_;
    placeContent();
}

void ScrollView::update() {
    const Input& input = engine().input();
    const Canvas& canvas = engine().canvas();
    const auto deltaSeconds = static_cast<float>(engine().time().frameTime());
    if (!finger_) {
        for (const Touch& touch : input.touches()) {
            if (touch.phase != TouchPhase::Began || touch.claimed) continue;
            const Vec2 point = canvas.screenToCanvas(touch.position);
            if (!inWindow(point)) continue;
            finger_ = Finger{touch.id, point, point, offset_};
            velocity_ = 0;  // a touch catches a fling
            break;
        }
    }
    if (finger_) {
        const auto held = std::find_if(input.touches().begin(), input.touches().end(),
                                       [&](const Touch& touch) { return touch.id == finger_->id; });
        // The touch vanished without an end phase, so the drag ends at the last point followed.
        if (held == input.touches().end()) {
            release(std::nullopt);
        } else if (held->phase == TouchPhase::Ended || held->phase == TouchPhase::Canceled) {
            const Vec2 point = canvas.screenToCanvas(held->position);
            // The final movement counts towards offset and velocity before the finger is let go.
            follow(point, deltaSeconds);
            release(point);
        } else {
            follow(canvas.screenToCanvas(held->position), deltaSeconds);
            if (dragging_) engine().input().claimTouch(finger_->id);
        }
        return;
    }
    coast(deltaSeconds);
}

void ScrollView::onDisable() {
    finger_.reset();
    dragging_ = false;
    velocity_ = 0;
}

// Vertically, y going from 100 to 150 gives +50; horizontally, x going from 300 to 250 also gives
// +50.
float ScrollView::offsetTravel(Vec2 from, Vec2 to) const {
    return axis == ScrollAxis::Vertical ? to.y - from.y : from.x - to.x;
}

bool ScrollView::inWindow(Vec2 canvasPoint) const {
    const Vec2 scale = node().worldScale();
    // Absolute scale keeps the window's size positive when the node is mirrored.
    const Rect window{engine().canvas().positionOf(node()),
                      {viewport_.x * std::abs(scale.x), viewport_.y * std::abs(scale.y)}};
    return window.contains(canvasPoint);
}

void ScrollView::follow(Vec2 point, float deltaSeconds) {
    if (!dragging_) {
        if (std::abs(offsetTravel(finger_->start, point)) < kDragThreshold) return;
        // The drag starts where the threshold was passed, so the content does not jump by it.
        dragging_ = true;
        finger_->start = point;
        finger_->last = point;
        finger_->startOffset = offset_;
        if (onDragBegin) onDragBegin(point);
        return;
    }
    const float before = offset_;
    // Measured from the drag's start rather than added frame by frame, so a finger that overshoots
    // an edge must come back to it before the content moves again.
    setOffset(finger_->startOffset + offsetTravel(finger_->start, point));
    if (deltaSeconds > 0) {
        // Smoothed over the last frames, so one uneven frame does not decide the fling.
        const float now = (offset_ - before) / deltaSeconds;
        // A finger held still lets a speed of 1000 fall to 400, 160, then 64, so pausing before
        // release weakens the fling.
        velocity_ = velocity_ * 0.4F + now * 0.6F;
    }
    finger_->last = point;
}

void ScrollView::release(std::optional<Vec2> point) {
    // State is copied and cleared before the callback, which therefore already sees dragging() as
    // false.
    const bool wasDragging = dragging_;
    const Vec2 last = point.value_or(finger_->last);
    finger_.reset();
    dragging_ = false;
    if (!inertia || !wasDragging) velocity_ = 0;
    if (wasDragging && onDragEnd) onDragEnd(last);
}

void ScrollView::coast(float deltaSeconds) {
    if (velocity_ == 0 || deltaSeconds <= 0) return;
    const float before = offset_;
    setOffset(offset_ + velocity_ * deltaSeconds);
    // The power of elapsed time makes slowing independent of frame rate: two half-second steps of
    // about 0.367 leave the same 0.135 as one full second.
    velocity_ *= std::pow(kDecelerationRate, deltaSeconds);
    // At an edge, or slow enough to stand.
    if (offset_ == before || std::abs(velocity_) < kRestingSpeed) velocity_ = 0;
}

void ScrollView::placeContent() {
    if (content == nullptr) return;
    if (axis == ScrollAxis::Vertical) {
        // Positions count from the window's centre: at height 1920 and offset 0 the content sits
        // at y 960, the top edge, and offset 100 lifts it to 1060.
        content->position = {0, viewport_.y / 2 + offset_};
    } else {
        content->position = {-viewport_.x / 2 - offset_, 0};
    }
}

}  // namespace beatfall
