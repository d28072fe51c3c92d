#pragma once

#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class Node;

// The wallet bar: the player's hearts and coins, kept up to date with every change of the wallet, and the heart
// recharge countdown while one runs (the same on every bar alive; the bar that sees it run out gives the batch).
class WalletBarScript : public Component {
public:
    void start() override;
    void update() override;
    void onDestroy() override { subscription_.cancel(); }
    void refresh();

    Node* heartCountText = nullptr;
    Node* coinCountText = nullptr;
    Node* heartTimerText = nullptr;

private:
    Notification::Subscription subscription_;
};

}  // namespace beatfall
