#pragma once

namespace beatfall {

class Engine;
class FortuneWheelManager;
class HeartDialogScript;
class Node;
class NoHeartDialogScript;
class WalletBarScript;

// The panels a screen opens over itself: the no-heart dialog (over the store it opens) and the fortune wheel.
class MenuPanelsLayout {
public:
    struct Panels {
        HeartDialogScript* store;
        NoHeartDialogScript* noHeart;
        FortuneWheelManager* wheel;
    };
    // The store (its back key read by itself), the no-heart dialog and the wheel over a screen without a play
    // controller, the wallet bar's "+" opening the store. The wheel opens through `wheel->showIfNeeded` (only when a
    // free spin is due); a play that needs a heart starts through `noHeart->startOrAsk`.
    static Panels build(Engine& engine, Node& canvas, WalletBarScript& wallet);

    static NoHeartDialogScript& buildNoHeartDialog(Engine& engine, Node& canvas, HeartDialogScript& store);
    static FortuneWheelManager& buildFortuneWheel(Engine& engine, Node& canvas);
};

}  // namespace beatfall
