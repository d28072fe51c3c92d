/*
 * Drives the components and nodes of a scene through a frame. Components sit in a flat list in
 * creation order, while the two root nodes own the tree. A component that dies leaves a null slot,
 * so passes over the list can go on while objects come and go. Nodes marked for destruction stay
 * in the tree until collectDestroyed removes them and compacts the list, which must therefore not
 * run inside one of those passes.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Component.h"

namespace beatfall {

Scene::Scene(std::string name, Engine* engine, const Time& time)
    : name_(std::move(name)),
      engine_(engine),
      time_(time),
      world_(std::make_unique<Node>("world", this)),
      canvas_(std::make_unique<Node>("canvas", this)) {}

// The list is declared after the roots, so default member destruction would remove it before the
// nodes that still need it.
Scene::~Scene() {
    // The nodes unregister their components from the list, so they go first.
    world_.reset();
    canvas_.reset();
}

Engine& Scene::engine() const {
    if (engine_ == nullptr) throw std::logic_error("scene " + name_ + " has no engine");
    return *engine_;
}

void Scene::registerComponent(Component& component) {
    component.serial_ = nextSerial_++;
    components_.push_back(&component);
}

void Scene::unregisterComponent(Component& component) {
    auto found = std::find(components_.begin(), components_.end(), &component);
    // Erasing here would shift later components under a running loop and make it skip one.
    if (found != components_.end()) *found = nullptr;
}

void Scene::update() {
    // Components created during this pass wait for the next frame.
    const std::size_t count = components_.size();
    // Indexing stays valid when a new component makes the vector reallocate; iterators would not.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component == nullptr || !component->enabled || !component->node_->activeInHierarchy()) continue;
        if (!component->started_) {
            // Set before the callbacks, so a first start that fails is not tried again next frame.
            component->started_ = true;
            if (!component->callSafely(&Component::onEnable, "onEnable")) continue;
            if (!component->callSafely(&Component::start, "start")) continue;
            // The callbacks may have destroyed or disabled this component. The slot is tested
            // first because the local pointer may already dangle.
            if (components_[i] == nullptr || !component->enabled) continue;
        }
        component->callSafely(&Component::update, "update");
    }
    // Views advance after the component updates, so an animation or burst started there moves in
    // the same frame.
    auto delta = static_cast<float>(time_.deltaTime());
    advanceViews(*world_, delta);
    advanceViews(*canvas_, delta);
}

void Scene::advanceViews(Node& node, float deltaSeconds) {
    // Returning here skips the whole subtree, so testing the node's own flag is enough.
    if (!node.activeSelf()) return;
    if (node.animator) node.animator->update(deltaSeconds);
    if (node.particles && node.particles->alive()) node.particles->update(deltaSeconds);
    for (auto& child : node.children_) advanceViews(*child, deltaSeconds);
}

void Scene::tickSequences(FramePhase phase) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        // The enabled flag is not tested: sequences of a disabled component keep running, while an
        // inactive node pauses them.
        if (component == nullptr || !component->started_ || !component->node_->activeInHierarchy()) continue;
        component->tickSequences(phase);
    }
}

void Scene::collectDestroyed() {
    if (destroyRequested_) {
        // Cleared before the walk, so a request made by a destructor during it is kept for the
        // next call.
        destroyRequested_ = false;
        destroyMarked(*world_);
        destroyMarked(*canvas_);
    }
    std::erase(components_, nullptr);
}

void Scene::destroyMarked(Node& node) {
    // Erasing a child frees its whole subtree; only the survivors are searched further.
    std::erase_if(node.children_, [](const std::unique_ptr<Node>& child) { return child->destroyPending_; });
    for (auto& child : node.children_) destroyMarked(*child);
}

// Serves both queries: a null area means a point test. Parents come before their children, and an
// inactive node hides everything below it.
static void collectHits(const Node& node, const Rect* area, Vec2 point, std::vector<Node*>* hits, Node** first) {
    if (!node.activeSelf()) return;
    if (auto bounds = node.colliderBounds()) {
        bool hit = area != nullptr ? bounds->overlaps(*area) : bounds->contains(point);
        if (hit) {
            if (hits != nullptr) hits->push_back(const_cast<Node*>(&node));
            if (first != nullptr && *first == nullptr) *first = const_cast<Node*>(&node);
        }
    }
    for (const auto& child : node.children()) collectHits(*child, area, point, hits, first);
}

// Returns the first hit in tree order, or null when nothing is hit.
Node* Scene::overlapPoint(Vec2 worldPoint) const {
    Node* first = nullptr;
    collectHits(*world_, nullptr, worldPoint, nullptr, &first);
    return first;
}

std::vector<Node*> Scene::overlapRect(const Rect& worldRect) const {
    std::vector<Node*> hits;
    overlapRect(worldRect, hits);
    return hits;
}

// Clearing keeps the caller's storage, so repeated queries can reuse it.
void Scene::overlapRect(const Rect& worldRect, std::vector<Node*>& hits) const {
    hits.clear();
    collectHits(*world_, &worldRect, {}, &hits, nullptr);
}

std::size_t Scene::componentCount() const {
    // Slots of dead components remain until the next collection and must not be counted.
    return static_cast<std::size_t>(std::count_if(components_.begin(), components_.end(),
                                                  [](const Component* component) { return component != nullptr; }));
}

}  // namespace beatfall
