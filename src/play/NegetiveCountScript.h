#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "play/rules/ErrorAllowance.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/PlaySessionWatch.h"

namespace beatfall {

class Animator;
class Node;
class PlaySession;

// An error counter of the play screen: errors made and errors allowed, shown as "<count>" and "/<allowance>", with
// a short highlight ("start") when the allowance changes. It shows the play session's allowance; the play screen
// has two (on the field and in the pause dialog) over the one session. Without a session it counts by itself.
class NegetiveCountScript : public Component, public PlayEventListener {
public:
    using Level = ErrorAllowance::Level;

    void start() override;
    void onDestroy() override;

    // Shows the session's allowance from now on.
    void watch(std::shared_ptr<PlaySession> session);

    void increase();
    void increaseNegetiveLimit(Level level, bool anim);
    void decreaseNegetiveLimit(Level level, bool anim);
    // Back to 0 errors and the step-1 allowance (an assignment), after a resume.
    void resetNegetiveCount();
    bool isOneErrorOverLimit() const { return allowance().isOneErrorOverLimit(); }
    static std::int32_t amountOf(Level level) { return ErrorAllowance::amountOf(level); }

    std::int32_t numOfNegetives() const { return allowance().numOfNegetives(); }
    std::int32_t numOfNegetivesLimited() const { return allowance().numOfNegetivesLimited(); }

    void onPlayEvent(const PlayEvent& event) override;

    // Bound by the layout; each may be absent.
    Animator* animator = nullptr;
    Node* errorCountText = nullptr;
    Node* errorMaxCountText = nullptr;

private:
    const ErrorAllowance& allowance() const;
    ErrorAllowance& allowance();
    void showCount();
    void showLimit();
    void playHighlight();

    PlaySessionWatch watch_{*this};
    ErrorAllowance own_;
};

}  // namespace beatfall
