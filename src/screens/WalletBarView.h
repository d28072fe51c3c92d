#pragma once

namespace beatfall {

class Node;
class WalletBarScript;

// The wallet bar: hearts and coins at the top of the screen, as the play's dialogs and the menu show it.
class WalletBarView {
public:
    static WalletBarScript& build(Node& canvas);
};

}  // namespace beatfall
