#pragma once

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class Animator;
class Node;

// The wallet bar: the player's hearts and coins, kept up to date with every change of the wallet (the hearts' pill
// plays its "start" look when they go down), and the heart recharge countdown with the batch it will give ("+5")
// while one runs (the same on every bar alive; the bar that sees it run out gives the batch); its "+" buttons open
// the store.
class WalletBarScript : public Component {
public:
    void start() override;
    void update() override;
    void onDestroy() override { subscription_.cancel(); }
    void refresh();

    Node* heartCountText = nullptr;
    Node* coinCountText = nullptr;
    Node* heartTimerText = nullptr;
    Node* numberOfHeartAfterOneHourText = nullptr;  // shown with the countdown
    Animator* heartCountPanelAnimator = nullptr;
    // The "+" of each count opens the store on its tab; bound by the screen that has a store.
    std::function<void()> onHeartCountClick;
    std::function<void()> onCoinsCountClick;

private:
    Notification::Subscription subscription_;
    std::int32_t shownHearts_ = 0;
};

}  // namespace beatfall
