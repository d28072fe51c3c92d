#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Scene.h"

namespace beatfall {

Component::~Component() = default;

Scene& Component::scene() const { return *node_->scene(); }

Engine& Component::engine() const { return scene().engine(); }

void Component::startSequence(Sequence sequence) {
    if (!sequence.valid()) return;
    auto& stored = sequences_.emplace_back(std::move(sequence));
    stored.begin(scene().time());
}

void Component::stopAllSequences() {
    // A sequence may stop its own component's sequences: it is destroyed once it has suspended.
    if (ticking_) {
        stopRequested_ = true;
        return;
    }
    sequences_.clear();
}

void Component::tickSequences(FramePhase phase) {
    ticking_ = true;
    for (auto it = sequences_.begin(); it != sequences_.end() && !stopRequested_; ++it) it->tick(phase);
    ticking_ = false;
    if (stopRequested_) {
        stopRequested_ = false;
        sequences_.clear();
        return;
    }
    sequences_.remove_if([](const Sequence& sequence) { return sequence.done(); });
}

}  // namespace beatfall
