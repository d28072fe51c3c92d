/*
 * Keeps the tree of nodes: ownership, lookup, activation, transforms and moves between scenes. A
 * parent owns its children, and parent_ points back up, so world values and activity are worked
 * out on demand by walking to the root and nothing is cached. Components are registered with the
 * node's scene for as long as they are attached, and every path that changes scene_ or destroys
 * the node keeps that registration in step.
 */
#include "engine/Node.h"

#include <algorithm>
#include <atomic>
#include <deque>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace beatfall {

namespace {

std::uint64_t newNodeId() {
    // Counts from 1, so 0 stays free to mean no node, as FocusRing uses it. Relaxed order is
    // enough because only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Node::Node(std::string name, Scene* scene) : name_(std::move(name)), id_(newNodeId()), scene_(scene) {}

Node::~Node() {
    // Children go first, while this node is still whole: their own destructors walk parent_ to see
    // whether they are active.
    children_.clear();
    for (auto& component : components_) {
        // A component that never started gets no callbacks, but it is still unregistered below.
        // All components stay alive until every callback has run.
        if (component->started_) {
            // A destructor must not throw: a failing script is logged and the node goes all the same.
            if (activeInHierarchy()) component->callSafely(&Component::onDisable, "onDisable");
            component->callSafely(&Component::onDestroy, "onDestroy");
        }
        if (scene_ != nullptr) scene_->unregisterComponent(*component);
    }
    components_.clear();
}

Node& Node::addChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name), scene_);
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

Node* Node::find(std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::deque<Node*> queue;
    for (auto& child : children_) queue.push_back(child.get());
    while (!queue.empty()) {
        Node* candidate = queue.front();
        queue.pop_front();
        if (candidate->name_ == first) {
            if (slash == std::string_view::npos) return candidate;
            // The rest of the path is itself a search of all descendants, so "a/b" also finds a
            // "b" several levels below "a". If this "a" has none, the search goes on to the next
            // "a".
            if (Node* rest = candidate->find(path.substr(slash + 1))) return rest;
        }
        for (auto& child : candidate->children_) queue.push_back(child.get());
    }
    return nullptr;
}

bool Node::activeInHierarchy() const {
    for (const Node* node = this; node != nullptr; node = node->parent_) {
        if (!node->active_) return false;
    }
    return true;
}

void Node::setActive(bool active) {
    if (active_ == active) return;
    // Compared before and after because the node's own flag may change nothing: under an inactive
    // ancestor both are false and no callback runs.
    bool wasActive = activeInHierarchy();
    active_ = active;
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) notifyActivation(nowActive);
}

void Node::notifyActivation(bool nowActive) {
    for (auto& component : components_) {
        if (!component->started_) continue;
        if (nowActive) {
            component->callSafely(&Component::onEnable, "onEnable");
        } else {
            component->callSafely(&Component::onDisable, "onDisable");
        }
    }
    for (auto& child : children_) {
        // A child switched off by itself was inactive before and stays so, and its whole subtree
        // is skipped.
        if (child->active_) child->notifyActivation(nowActive);
    }
}

void Node::destroy() {
    // Only marks the node, so pointers to it stay valid for now; the flag on the scene tells it
    // there is something to collect.
    destroyPending_ = true;
    if (scene_ != nullptr) scene_->destroyRequested_ = true;
}

Vec2 Node::worldPosition() const {
    Vec2 local = position;
    if (animator) local += Vec2{animator->values().offsetX, animator->values().offsetY};
    if (parent_ == nullptr) return local;
    // The local offset is in the parent's units. With a parent at (100, 50) and scale 2, a child
    // at (10, 0) is at (120, 50). Rotation plays no part.
    return parent_->worldPosition() + local * parent_->worldScale();
}

Vec2 Node::worldScale() const {
    Vec2 local = scale;
    if (animator) local = local * Vec2{animator->values().scaleX, animator->values().scaleY};
    return parent_ == nullptr ? local : parent_->worldScale() * local;
}

float Node::worldAlpha() const {
    float local = alpha * (animator ? animator->values().alpha : 1.0F);
    return parent_ == nullptr ? local : parent_->worldAlpha() * local;
}

void Node::setWorldPosition(Vec2 world) {
    if (parent_ == nullptr) {
        position = world;
        return;
    }
    Vec2 parentScale = parent_->worldScale();
    Vec2 relative = world - parent_->worldPosition();
    // Takes off the parent's place and scale: with that same parent, world (120, 50) gives (10,
    // 0). An axis scaled to 0 has no answer, so it gets 0 instead of a division by zero.
    position = {parentScale.x != 0 ? relative.x / parentScale.x : 0, parentScale.y != 0 ? relative.y / parentScale.y : 0};
}

std::optional<Rect> Node::colliderBounds() const {
    if (!collider) return std::nullopt;
    Vec2 worldScaleNow = worldScale();
    // A negative scale mirrors the offset but must not make the size negative: at scale -2, offset
    // 1 becomes -2 and width 3 becomes 6.
    Vec2 absScale{std::abs(worldScaleNow.x), std::abs(worldScaleNow.y)};
    return Rect{worldPosition() + collider->offset * worldScaleNow, collider->size * absScale};
}

void Node::attach(std::unique_ptr<Component> component) {
    // Set before registering, so the scene receives a component that already knows its node.
    component->node_ = this;
    if (scene_ != nullptr) scene_->registerComponent(*component);
    components_.push_back(std::move(component));
}

void Node::moveToScene(Scene* scene) {
    for (auto& component : components_) {
        // Needs the old scene_, so the pointer changes only after the loop.
        if (scene_ != nullptr) scene_->unregisterComponent(*component);
        if (scene != nullptr) scene->registerComponent(*component);
    }
    scene_ = scene;
    for (auto& child : children_) child->moveToScene(scene);
}

void Node::reparent(Node& node, Node& newParent) {
    Node* oldParent = node.parent_;
    // A root has no parent's list to be taken from, so it is left alone.
    if (oldParent == nullptr || oldParent == &newParent) return;
    auto& siblings = oldParent->children_;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& child) { return child.get() == &node; });
    if (found == siblings.end()) return;
    // Ownership is taken out before the erase, which would otherwise destroy the node.
    std::unique_ptr<Node> owned = std::move(*found);
    siblings.erase(found);
    owned->parent_ = &newParent;
    if (owned->scene_ != newParent.scene_) {
        owned->moveToScene(newParent.scene_);
        // Anything below that was already marked for destruction must still be collected by its new scene.
        if (newParent.scene_ != nullptr) newParent.scene_->destroyRequested_ = true;
    }
    newParent.children_.push_back(std::move(owned));
}

}  // namespace beatfall
