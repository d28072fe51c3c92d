#include "engine/ButtonDispatcher.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace beatfall {

namespace {

// Children in draw order: by order, then in the order they were added.
void visitInDrawOrder(Node& node, std::vector<Node*>& out) {
    if (!node.activeSelf()) return;
    out.push_back(&node);
    std::vector<Node*> children;
    children.reserve(node.children().size());
    for (const auto& child : node.children()) children.push_back(child.get());
    std::stable_sort(children.begin(), children.end(), [](Node* a, Node* b) { return a->order < b->order; });
    for (Node* child : children) visitInDrawOrder(*child, out);
}

}  // namespace

Node* ButtonDispatcher::buttonAt(const Canvas& canvas, const std::vector<Node*>& drawn, Vec2 point) {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        Node* node = *it;
        if (!node->button || !node->button->interactable) continue;
        Vec2 center = canvas.positionOf(*node);
        Vec2 scale = node->worldScale();
        Rect area{center, {node->button->size.x * std::abs(scale.x), node->button->size.y * std::abs(scale.y)}};
        if (area.contains(point)) return node;
    }
    return nullptr;
}

void ButtonDispatcher::dispatch(const Input& input, const Canvas& canvas, Scene& scene) {
    std::vector<Node*> drawn;
    bool collected = false;
    for (const Touch& touch : input.touches()) {
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) continue;
        if (!collected) {
            visitInDrawOrder(scene.canvas(), drawn);
            collected = true;
        }
        Node* under = buttonAt(canvas, drawn, canvas.screenToCanvas(touch.position));
        if (touch.phase == TouchPhase::Began) {
            if (under != nullptr) {
                under->button->pressed = true;
                held_.push_back({touch.id, under});
            }
            continue;
        }
        auto found = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.touchId == touch.id; });
        if (found == held_.end()) continue;
        Node* pressed = found->button;
        held_.erase(found);
        // The button may have gone (or hidden) while the finger was down.
        if (std::find(drawn.begin(), drawn.end(), pressed) == drawn.end() || !pressed->button) continue;
        pressed->button->pressed = false;
        if (touch.phase == TouchPhase::Ended && under == pressed && pressed->button->onClick) {
            // Copy: the handler may destroy or replace the button.
            auto onClick = pressed->button->onClick;
            onClick();
        }
    }
}

}  // namespace beatfall
