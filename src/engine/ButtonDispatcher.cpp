#include "engine/ButtonDispatcher.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace beatfall {

namespace {

// The overlap of two boxes; an empty box (zero size) where they do not meet.
Rect intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.left(), b.left());
    const float right = std::min(a.right(), b.right());
    const float bottom = std::max(a.bottom(), b.bottom());
    const float top = std::min(a.top(), b.top());
    if (right <= left || top <= bottom) return {{left, bottom}, {0, 0}};
    return {{(left + right) / 2, (bottom + top) / 2}, {right - left, top - bottom}};
}

// Big enough to hold any screen: no clipping.
constexpr Rect kEverywhere{{0, 0}, {1e9F, 1e9F}};

}  // namespace

void ButtonDispatcher::collectInDrawOrder(const Canvas& canvas, Node& node, const Rect& clip) {
    if (!node.activeSelf()) return;
    drawn_.push_back(&node);
    drawnClips_.push_back(clip);
    Rect inner = clip;
    if (node.clipSize) {
        const Vec2 scale = node.worldScale();
        inner = intersect(clip, Rect{canvas.positionOf(node),
                                     {node.clipSize->x * std::abs(scale.x), node.clipSize->y * std::abs(scale.y)}});
    }
    // Children in draw order: by order, then in the order they were added. A stable insertion sort on a shared
    // stack of siblings: child lists are short, and neither the sort nor the stack allocates once warmed up.
    const std::size_t first = siblings_.size();
    for (const auto& child : node.children()) {
        Node* added = child.get();
        auto place = std::upper_bound(siblings_.begin() + static_cast<std::ptrdiff_t>(first), siblings_.end(), added,
                                      [](const Node* a, const Node* b) { return a->order < b->order; });
        siblings_.insert(place, added);
    }
    const std::size_t last = siblings_.size();
    for (std::size_t i = first; i < last; ++i) collectInDrawOrder(canvas, *siblings_[i], inner);
    siblings_.resize(first);
}

Node* ButtonDispatcher::buttonAt(const Canvas& canvas, Vec2 point) const {
    for (std::size_t i = drawn_.size(); i-- > 0;) {
        Node* node = drawn_[i];
        if (!node->button || !node->button->interactable) continue;
        const Rect& clip = drawnClips_[i];
        if (clip.size.x <= 0 || !clip.contains(point)) continue;
        Vec2 center = canvas.positionOf(*node);
        Vec2 scale = node->worldScale();
        Rect area{center, {node->button->size.x * std::abs(scale.x), node->button->size.y * std::abs(scale.y)}};
        if (area.contains(point)) return node;
    }
    return nullptr;
}

void ButtonDispatcher::dispatch(const Input& input, const Canvas& canvas, Scene& scene) {
    bool collected = false;
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) continue;
        // A player who touches or clicks is not steering by the keyboard: the ring hides until the next key.
        if (touch.phase == TouchPhase::Began) ring_.hide();
        if (!collected) {
            drawn_.clear();
            drawnClips_.clear();
            collectInDrawOrder(canvas, scene.canvas(), kEverywhere);
            collected = true;
        }
        Node* under = buttonAt(canvas, canvas.screenToCanvas(touch.position));
        if (touch.phase == TouchPhase::Began) {
            if (under != nullptr) {
                under->button->pressed = true;
                held_.push_back({touch.id, under, under->id()});
            }
            continue;
        }
        auto found =
            std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.touchId == touch.id; });
        if (found == held_.end()) continue;
        Node* pressed = stillDrawn(*found);
        held_.erase(found);
        // The button may have gone (or hidden) while the finger was down.
        if (pressed == nullptr || !pressed->button) continue;
        pressed->button->pressed = false;
        if (touch.phase == TouchPhase::Ended && !touch.claimed && under == pressed &&
            (pressed->button->onClick || pressed->button->onAddedClick)) {
            click(*pressed);
        }
    }
}

namespace {

bool isInside(const Node& node, const Node& ancestor) {
    for (const Node* at = &node; at != nullptr; at = at->parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

}  // namespace

void ButtonDispatcher::collectFocusCandidates() {
    const Node* dialog = nullptr;
    for (Node* node : drawn_) {
        if (node->focusScope) dialog = node;
    }
    candidates_.clear();
    candidateNodes_.clear();
    for (std::size_t i = 0; i < drawn_.size(); ++i) {
        Node* node = drawn_[i];
        if (!node->button || !node->button->interactable || !node->button->focusable || !node->button->onClick) {
            continue;
        }
        if (dialog != nullptr && !isInside(*node, *dialog)) continue;
        // A row scrolled out of its list's window is kept but not seen: the focus may not go there.
        const Rect& clip = drawnClips_[i];
        if (clip.size.x <= 0 || !clip.contains(canvas_->positionOf(*node))) continue;
        const Vec2 scale = node->worldScale();
        const Vec2 size{node->button->size.x * std::abs(scale.x), node->button->size.y * std::abs(scale.y)};
        candidates_.push_back({node->id(), canvas_->positionOf(*node), node->button->isDefault, size});
        candidateNodes_.push_back(node);
    }
    ring_.setCandidates(dialog != nullptr ? dialog->id() : 0, candidates_);
}

void ButtonDispatcher::dispatchKeys(const Input& input, const Canvas& canvas, Scene& scene) {
    // A player on touches alone costs the frame nothing here: the buttons are looked at when a key comes, and
    // every frame while the ring shows (it must follow the buttons as they come and go).
    if (!ring_.visible() && input.keysPressed().empty()) {
        candidateNodes_.clear();
        return;
    }
    canvas_ = &canvas;
    drawn_.clear();
    drawnClips_.clear();
    collectInDrawOrder(canvas, scene.canvas(), kEverywhere);
    collectFocusCandidates();
    for (const std::string& name : input.keysPressed()) {
        const std::uint64_t pressed = ring_.handle(FocusRing::keyOf(name));
        if (pressed == 0) continue;
        for (Node* node : candidateNodes_) {
            if (node->id() != pressed) continue;
            click(*node);
            // The click may have changed the screen: the rest of the frame's keys wait for the next look.
            return;
        }
    }
}

const Node* ButtonDispatcher::focusedButton() const {
    if (!ring_.visible()) return nullptr;
    for (Node* node : candidateNodes_) {
        if (node->id() == ring_.focused()) return node;
    }
    return nullptr;
}

Node* ButtonDispatcher::stillDrawn(const Held& held) const {
    // Only pointers of drawn nodes are followed: the held one may be gone.
    auto found = std::find(drawn_.begin(), drawn_.end(), held.button);
    return found != drawn_.end() && (*found)->id() == held.buttonId ? *found : nullptr;
}

void ButtonDispatcher::click(Node& button) {
    // Copies: a handler may destroy or replace the button.
    auto onClick = button.button->onClick;
    auto onAddedClick = button.button->onAddedClick;
    try {
        if (onClick) onClick();
        if (onAddedClick) onAddedClick();
    } catch (const std::exception& error) {
        // The other touches of this frame, and the frame, go on.
        Log::error("the click on button ", button.name(), " failed: ", error.what());
    } catch (...) {
        Log::error("the click on button ", button.name(), " failed");
    }
}

}  // namespace beatfall
