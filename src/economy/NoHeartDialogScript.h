#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "shell/rules/AdRequestOwner.h"

namespace beatfall {

class HeartDialogScript;
class Node;

// Shown when the player starts a song with no heart left: the store's hearts tab, or a video worth one heart after
// which the song starts (and spends that heart), or close.
class NoHeartDialogScript : public Component {
public:
    using StartGame = std::function<void()>;
    using Toast = std::function<void(std::string_view)>;

    // Starts the play when the wallet holds a heart; otherwise shows the dialog, which may start it later.
    void startOrAsk(StartGame startGame);
    void show(StartGame startGame);
    void onCloseClick();
    void onStoreButtonClick();
    void onAdButtonClick();
    bool isShown() const;

    Node* dialog = nullptr;
    Node* videoCaption = nullptr;
    Node* videoProgress = nullptr;
    HeartDialogScript* store = nullptr;
    std::string noHeartPlacement;
    Toast toast;

private:
    void showCaption();

    StartGame startGame_;
    AdRequestOwner adOwner_;
};

}  // namespace beatfall
