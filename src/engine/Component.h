#pragma once

#include <cstdint>
#include <list>

#include "engine/Sequence.h"

namespace beatfall {

class Engine;
class Node;
class Scene;

// Behaviour attached to a node. The engine calls start() before the first update, update() every frame while
// the node is active, onEnable()/onDisable() when the node's activity changes, and onDestroy() when it dies.
// Timed sequences started here are owned here: they pause while the node is inactive and die with it.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    Scene& scene() const;
    Engine& engine() const;

    virtual void start() {}
    virtual void update() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    void startSequence(Sequence sequence);
    void stopAllSequences();
    std::size_t runningSequences() const { return sequences_.size(); }

    bool enabled = true;

private:
    friend class Node;
    friend class Scene;
    void tickSequences(FramePhase phase);
    // Makes one of the engine's calls into the script. An exception is logged and switches the component off, so
    // that one faulty script neither stops the frame loop nor runs on half-updated; false when it threw.
    bool callSafely(void (Component::*method)(), const char* stage);

    Node* node_ = nullptr;
    bool started_ = false;
    std::uint64_t serial_ = 0;
    bool ticking_ = false;
    // How many sequences, from the front of the list, a stop asked for while they ran: those that existed then.
    std::size_t stoppedCount_ = 0;
    // A list: a sequence may start another while it runs, and running ones must not move.
    std::list<Sequence> sequences_;
};

}  // namespace beatfall
