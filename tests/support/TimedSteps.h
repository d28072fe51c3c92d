#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/runtime/Engine.h"

namespace beatfall::testing {

// Runs a test's steps at moments of game time, as a player's taps would come: each once, in the first frame whose
// game time has reached it, in the order given.
class TimedSteps : public Component {
public:
    std::vector<std::pair<double, std::function<void()>>> steps;
    void update() override {
        while (next_ < steps.size() && engine().time().gameTime() >= steps[next_].first) steps[next_++].second();
    }

private:
    std::size_t next_ = 0;
};

}  // namespace beatfall::testing
