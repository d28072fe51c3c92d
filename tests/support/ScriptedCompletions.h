#pragma once

#include <cstddef>
#include <deque>
#include <functional>

namespace beatfall {

// The completions a scripted service owes its caller. By default they wait until the test releases them, so a
// caller can be seen in its busy state; set immediate, they run inside the call that caused them.
class ScriptedCompletions {
public:
    void setImmediate(bool immediate) { immediate_ = immediate; }
    bool immediate() const { return immediate_; }

    void post(std::function<void()> completion);
    std::size_t pending() const { return pending_.size(); }
    // Runs the oldest pending completion; false when there was none.
    bool releaseNext();
    // Runs pending completions until none is left, including those posted by the completions themselves; returns
    // how many ran.
    std::size_t releaseAll();

private:
    bool immediate_ = false;
    std::deque<std::function<void()>> pending_;
};

}  // namespace beatfall
