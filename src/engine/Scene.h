#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Time.h"

namespace beatfall {

class Component;
class Engine;

// The objects of one screen: a world root (drawn through the camera) and a canvas root (the UI), and the
// components attached below them, updated in creation order.
class Scene {
public:
    Scene(std::string name, Engine* engine, const Time& time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Node& world() { return *world_; }
    Node& canvas() { return *canvas_; }
    const Node& world() const { return *world_; }
    const Node& canvas() const { return *canvas_; }
    Engine& engine() const;
    bool hasEngine() const { return engine_ != nullptr; }
    const Time& time() const { return time_; }

    // Starts new components, then updates every live one in creation order; animations and particles advance.
    void update();
    void tickSequences(FramePhase phase);
    // Removes the nodes destroyed during the frame.
    void collectDestroyed();

    // Overlap queries over the colliders of active world nodes.
    Node* overlapPoint(Vec2 worldPoint) const;
    std::vector<Node*> overlapRect(const Rect& worldRect) const;
    void overlapRect(const Rect& worldRect, std::vector<Node*>& hits) const;

    std::size_t componentCount() const;

private:
    friend class Node;
    void registerComponent(Component& component);
    void unregisterComponent(Component& component);
    void advanceViews(Node& node, float deltaSeconds);
    void destroyMarked(Node& node);

    std::string name_;
    Engine* engine_;
    const Time& time_;
    std::unique_ptr<Node> world_;
    std::unique_ptr<Node> canvas_;
    std::vector<Component*> components_;  // creation order; null where one died
    std::uint64_t nextSerial_ = 1;
    bool destroyRequested_ = false;
};

}  // namespace beatfall
