#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace beatfall {

class Animator;
class Node;

// The error counter of a play: errors made and errors allowed, shown as "<count>" and "/<allowance>", with a
// short highlight ("start") when the allowance changes. The amounts come from the remote configuration, read
// at each change, so a configuration fetched mid-run counts from the next change on.
class NegetiveCountScript : public Component {
public:
    // Which configured amount a change of allowance uses.
    enum class Level : std::int32_t { One = 0, Tow = 1, Three = 2, Four = 3, Booster = 4 };

    void start() override;

    void increase();
    void increaseNegetiveLimit(Level level, bool anim);
    void decreaseNegetiveLimit(Level level, bool anim);
    // Back to 0 errors and the step-1 allowance (an assignment), after a resume.
    void resetNegetiveCount();
    // Exactly one error beyond the allowance: the play fails. The controller asks after every counted error.
    bool isOneErrorOverLimit() const {
        return static_cast<std::int64_t>(numOfNegetives) == static_cast<std::int64_t>(numOfNegetivesLimited) + 1;
    }

    // The configured amount of a level; 0 for a value outside the five.
    static std::int32_t amountOf(Level level);

    // Bound by the layout; each may be absent.
    Animator* animator = nullptr;
    Node* errorCountText = nullptr;
    Node* errorMaxCountText = nullptr;

    std::int32_t numOfNegetives = 0;
    std::int32_t numOfNegetivesLimited = 0;

private:
    void increaseNegetiveLimit(std::int64_t count, bool anim);
    void showCount();
    void showLimit();
    void playHighlight();
};

}  // namespace beatfall
