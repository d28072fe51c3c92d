#pragma once

#include <functional>

#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class Node;

// The wallet bar: the player's hearts and coins, kept up to date with every change of the wallet, and the heart
// recharge countdown while one runs; its "+" buttons open the store (the same on every bar alive; the bar that sees it
// run out gives the batch).
class WalletBarScript : public Component {
public:
    void start() override;
    void update() override;
    void onDestroy() override { subscription_.cancel(); }
    void refresh();

    Node* heartCountText = nullptr;
    Node* coinCountText = nullptr;
    Node* heartTimerText = nullptr;
    // The "+" of each count opens the store on its tab; bound by the screen that has a store.
    std::function<void()> onHeartCountClick;
    std::function<void()> onCoinsCountClick;

private:
    Notification::Subscription subscription_;
};

}  // namespace beatfall
