#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace beatfall {

enum class ScrollAxis { Horizontal = 0, Vertical = 1 };

// Drag and fling scrolling of a content node inside a window, on the UI canvas. Attached to the window's node,
// which clips what it holds to the window. The content's origin is the window's start edge (the top of a vertical
// list, the left of a horizontal one) moved by the offset, the distance scrolled from the start; the offset stays
// within 0 and the content's length less the window's. A finger that goes down in the window and travels past the
// drag threshold drags the content (and is claimed, so the button it went down on does not click); let go, the
// content coasts on at the finger's speed and slows down, unless inertia is off. A new touch stops a fling.
class ScrollView : public Component {
public:
    // Canvas units a finger travels before a press becomes a drag.
    static constexpr float kDragThreshold = 18;
    // The share of a fling's speed left after one second of coasting.
    static constexpr float kDecelerationRate = 0.135F;
    // Below this speed (canvas units a second) a fling stops.
    static constexpr float kRestingSpeed = 8;

    ScrollAxis axis = ScrollAxis::Vertical;
    bool inertia = true;
    Node* content = nullptr;
    // After every change of the offset, however it came (a drag, a fling, setOffset).
    std::function<void()> onPositionChanged;
    // A drag began or ended, with the finger's canvas position.
    std::function<void(Vec2)> onDragBegin;
    std::function<void(Vec2)> onDragEnd;

    // The window's size in canvas units; it is also the node's clip box.
    void setViewportSize(Vec2 size);
    Vec2 viewportSize() const { return viewport_; }
    float viewportLength() const;
    // The content's length along the axis; the offset is clamped again.
    void setContentLength(float length);
    float contentLength() const { return contentLength_; }
    float maxOffset() const;

    float offset() const { return offset_; }
    // Moves the content (clamped to the scrollable range); a running fling goes on from there.
    void setOffset(float offset);
    // Stops a fling at once.
    void stopMovement() { velocity_ = 0; }
    // Canvas units a second, positive towards the end.
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void start() override;
    void update() override;
    void onDisable() override;

private:
    struct Finger {
        int id;
        Vec2 start;
        Vec2 last;
        float startOffset;
    };
    // The finger's travel along the axis turned into offset: up and leftwards scroll towards the end.
    float offsetTravel(Vec2 from, Vec2 to) const;
    bool inWindow(Vec2 canvasPoint) const;
    void follow(Vec2 point, float deltaSeconds);
    void release(std::optional<Vec2> point);
    void coast(float deltaSeconds);
    void placeContent();

    Vec2 viewport_{1080, 1920};
    float contentLength_ = 0;
    float offset_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    std::optional<Finger> finger_;
};

}  // namespace beatfall
