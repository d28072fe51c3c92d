#pragma once

#include "engine/Component.h"
#include "game/Notification.h"

namespace beatfall {

class Node;

// The wallet bar: the player's hearts and coins, kept up to date with every change of the wallet.
class WalletBarScript : public Component {
public:
    void start() override;
    void onDestroy() override { subscription_.cancel(); }
    void refresh();

    Node* heartCountText = nullptr;
    Node* coinCountText = nullptr;

private:
    Notification::Subscription subscription_;
};

}  // namespace beatfall
