#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "game/Notification.h"
#include "shell/rules/AdRequestOwner.h"
#include "shell/rules/AnnouncementPopup.h"
#include "shell/rules/MainPageRewardButton.h"
#include "shell/rules/WheelButtonCountdown.h"

namespace beatfall {

class AdLoadChains;
class FortuneWheelManager;
class GameServicesClient;
class MainPageLeaderboard;
class NativeAdService;
class NetworkNativeAd;
class Node;
struct NativeAd;

// The menu's home page: the player's trophies and score, the fortune wheel's button with the wait for the next free
// spin, the reward video under the shared cap, the main page's native ad, the leaderboard, rate and social buttons,
// the configuration's announcement, the coins offered to players who once held unlimited hearts, and the back key
// that leaves the game. Thin over the shell's rules (WheelButtonCountdown, MainPageRewardButton, AnnouncementPopup,
// UnlimitedHeartConversion, MainPageLeaderboard); the layout binds its views and services.
class MianPageCameraScript : public Component {
public:
    // The all-songs leaderboard ("allLeaderboardId"), and where rating and the social page go ("rateUrl",
    // "socialPageUrl", "gameServicesStoreUrl"): these are the settings' defaults.
    static constexpr const char* kAllLeaderboardId = "CgkI4ZqH8vYFEAIQBw";
    static constexpr const char* kRateUrl = "bazaar://details?id=com.zirvangames.zirvan";
    static constexpr const char* kRateAction = "android.intent.action.EDIT";
    static constexpr const char* kSocialPageUrl = "https://www.instagram.com/zirvangames/";
    static constexpr const char* kGameServicesPackage = "com.google.android.play.games";
    static constexpr const char* kGameServicesStoreUrl =
        "https://play.google.com/store/apps/details?id=com.google.android.play.games";

    MianPageCameraScript();
    ~MianPageCameraScript() override;

    void start() override;
    void update() override;
    // Shown and hidden with its pane: the main page's ad listener, the cap, and the page's dialogs go with it.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void onRewardVideoClick();
    void onWheelBtnClicked();
    void onLeaderBordClick();
    void onRateBtnClicked();
    void onInstaClick();
    void onClosePopupClick();
    void onUnlimitedHeartChangedPanelBtnClicked();
    void onDownloadGPSClicked();
    void onBackInDownloadGooglePlayPanel();
    void onQuitClicked();
    void onSettingsClicked();
    void onTutorialClicked();
    // Offers to install the game-services app; the leaderboard flow starts again when the game comes back.
    void showDownloadGooglePlayPanel();
    // Whether the game has its game services: on the desktop, whether a client was given to the page.
    bool IsPlayServicesAvailable() const { return gameServices != nullptr; }

    void checkWheelTimer();
    void checkAdTimer();
    void updateReardedText();
    // Fills the native panel with a main-page ad; taps on its views count as clicks on it.
    void onMainpageNativeIconLoaded(const NativeAd& ad);

    bool canUseWheel() const { return wheelButton_.canUseWheel(); }
    bool isInSettingProcess() const { return isInSettingProcess_; }
    const MainPageRewardButton* rewardButton() const { return rewardButton_.get(); }
    const std::optional<std::string>& showingStringInPopup() const { return popup_.showingStringInPopup(); }

    // Views, bound by the layout.
    Node* rewardedVideoLoading = nullptr;
    Node* rewardedVideoImage = nullptr;
    Sprite rewardedVideoSprite_coin;
    Sprite rewardedVideoSprite_Heart;
    Node* rewardedVideoText = nullptr;
    Node* rewardedVideoButton = nullptr;
    Node* popupPanel = nullptr;
    Node* popupText = nullptr;
    Node* scoreTxt = nullptr;
    Node* scoreWating = nullptr;
    Node* scoreBtn = nullptr;
    Node* starsCount = nullptr;
    Node* crownCount = nullptr;
    Node* cupCount = nullptr;
    Node* diamondCount = nullptr;
    Node* fortuneWheel = nullptr;
    Node* fortuneWheelBtnText = nullptr;
    // Brightens while a free spin waits.
    Node* fortuneWheelGlow = nullptr;
    FortuneWheelManager* fortuneWheelManager = nullptr;
    Node* nativeAdPanel = nullptr;
    Node* nativeAdBtnIcon = nullptr;
    Node* nativeAdBtnText = nullptr;
    Node* nativeAdBtnSubtitle = nullptr;
    Node* nativeAdBtnCTA = nullptr;
    Node* downloadGooglePlayPanel = nullptr;
    Node* unlimitedHeartChangedPanel = nullptr;
    // What holds the page's dialogs, above the screen's bars; shown and hidden with the page.
    Node* dialogs = nullptr;

    // Services and settings, bound by the layout; a null service is done without.
    GameServicesClient* gameServices = nullptr;
    AdLoadChains* adLoader = nullptr;
    NativeAdService* adService = nullptr;
    std::string AllLeaderboardId = kAllLeaderboardId;
    std::string mainPageRewardPlacement;
    std::string rateUrl = kRateUrl;
    std::string socialPageUrl = kSocialPageUrl;
    std::string gameServicesStoreUrl = kGameServicesStoreUrl;
    // The screens the page opens, and another dialog of the screen that reads the back key itself while shown.
    std::function<void()> openSettings;
    std::function<void()> openTutorial;
    std::function<bool()> otherDialogShown;

private:
    void ensureRewardButton();
    void showTotals();
    void showScore();
    void onAnnouncement(const std::string& text);
    void onReturnToForeground();
    // The back key closes the wheel, then the install panel, then the conversion panel; with nothing open it leaves
    // the game.
    void readBackKey();
    bool wheelShown() const;
    bool screenDialogShown() const;
    void mirrorWheelButton();
    void mirrorRewardButton();
    void setScoreWaiting(bool waiting);
    void spin(Node* spinner);
    void openAddress(const std::string& address, const char* what);

    WheelButtonCountdown wheelButton_;
    std::unique_ptr<MainPageRewardButton> rewardButton_;
    AnnouncementPopup popup_;
    std::unique_ptr<MainPageLeaderboard> leaderboard_;
    std::unique_ptr<NetworkNativeAd> nativeAd_;
    Notification::Subscription adListener_;
    AdRequestOwner videoOwner_;
    // The configuration may answer after the page is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool isInSettingProcess_ = false;
    // A dialog that the back key closed in this frame before the page looked was still shown in the last one.
    bool wheelShownLastFrame_ = false;
    bool screenDialogShownLastFrame_ = false;
    double spinnerAngle_ = 0;
    double glowTime_ = 0;
};

}  // namespace beatfall
