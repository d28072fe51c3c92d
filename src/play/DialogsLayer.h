#pragma once

namespace beatfall {

class Node;

// The layer that holds the play screen's dialogs, and the wallet bar that shows with every dialog.
struct DialogsLayer {
    Node* dialogsCanvas = nullptr;
    Node* walletBar = nullptr;

    void show() const;
    void hide() const;
};

}  // namespace beatfall
