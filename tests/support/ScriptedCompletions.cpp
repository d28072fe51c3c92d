#include "support/ScriptedCompletions.h"

#include <utility>

namespace beatfall {

void ScriptedCompletions::post(std::function<void()> completion) {
    if (immediate_) {
        completion();
        return;
    }
    pending_.push_back(std::move(completion));
}

bool ScriptedCompletions::releaseNext() {
    if (pending_.empty()) return false;
    // Taken off the queue first: the completion may post another one.
    std::function<void()> completion = std::move(pending_.front());
    pending_.pop_front();
    completion();
    return true;
}

std::size_t ScriptedCompletions::releaseAll() {
    std::size_t released = 0;
    while (releaseNext()) ++released;
    return released;
}

}  // namespace beatfall
