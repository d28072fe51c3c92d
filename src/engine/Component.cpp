#include "engine/Component.h"

#include <exception>
#include <iterator>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace beatfall {

Component::~Component() = default;

Scene& Component::scene() const { return *node_->scene(); }

Engine& Component::engine() const { return scene().engine(); }

bool Component::callSafely(void (Component::*method)(), const char* stage) {
    try {
        (this->*method)();
        return true;
    } catch (const std::exception& error) {
        Log::error("script on node ", node_->name(), " failed in ", stage, " and is switched off: ", error.what());
    } catch (...) {
        Log::error("script on node ", node_->name(), " failed in ", stage, " and is switched off");
    }
    enabled = false;
    return false;
}

void Component::startSequence(Sequence sequence) {
    if (!sequence.valid()) return;
    auto& stored = sequences_.emplace_back(std::move(sequence));
    stored.begin(scene().time());
}

void Component::stopAllSequences() {
    // A sequence may stop its own component's sequences: they are destroyed once it has suspended. Sequences it
    // starts after the stop are new work and keep running; they are appended, so the stopped ones are the front.
    if (ticking_) {
        stoppedCount_ = sequences_.size();
        return;
    }
    sequences_.clear();
}

void Component::tickSequences(FramePhase phase) {
    ticking_ = true;
    for (auto it = sequences_.begin(); it != sequences_.end() && stoppedCount_ == 0; ++it) it->tick(phase);
    ticking_ = false;
    if (stoppedCount_ > 0) {
        sequences_.erase(sequences_.begin(), std::next(sequences_.begin(), static_cast<std::ptrdiff_t>(stoppedCount_)));
        stoppedCount_ = 0;
    }
    sequences_.remove_if([](const Sequence& sequence) { return sequence.done(); });
}

}  // namespace beatfall
