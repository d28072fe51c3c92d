#pragma once

#include <functional>

namespace beatfall {

class AdLoadChains;
class Engine;
class FortuneWheelManager;
class GameServicesClient;
class HeartDialogScript;
class MianPageCameraScript;
class NativeAdService;
class Node;
class NoHeartDialogScript;

// The menu's home page on a pane of the menu screen: the score card with the four trophies, the fortune wheel's
// glowing button, the reward video, the main page's native ad and a row of round buttons (leaderboard, rate,
// social page, settings, the tutorial again, quit); its announcement, conversion and install-game-services dialogs
// lie above the screen's bars. The pane is a node at the canvas's centre; the page fills the band between the
// wallet bar (kTop) and the tab bar (kBottom) in its units.
class MainPageLayout {
public:
    static constexpr float kTop = 960 - 190;
    static constexpr float kBottom = -960 + 200;

    // What the menu screen owns and the page uses; a null one is done without.
    struct Links {
        FortuneWheelManager* wheel = nullptr;
        // The store and the no-heart dialog read the back key themselves while open, so it does not leave the game.
        HeartDialogScript* store = nullptr;
        NoHeartDialogScript* noHeart = nullptr;
        // The ad loader's slots: the main page's native ad and its listener.
        AdLoadChains* ads = nullptr;
        // Where the native ad's clicks are reported (MenuScreenServices::nativeAds() on the menu).
        NativeAdService* adService = nullptr;
        // The leaderboards (PlayScreenServices::gameServices() on the menu); without them the leaderboard button
        // offers to install the game-services app.
        GameServicesClient* gameServices = nullptr;
        // Where the page's dialogs go, drawn above the screen's bars; null: the canvas of the pane's screen.
        Node* dialogs = nullptr;
        // Any other dialog of the screen that is open, which the back key closes instead of leaving the game.
        std::function<bool()> otherDialogShown;
    };

    static MianPageCameraScript& build(Engine& engine, Node& pane, const Links& links);
};

}  // namespace beatfall
