/*
 * Drives the main page: small rule objects decide what the wheel button, reward button,
 * announcement and leaderboard do, and this class copies their state into scene nodes. start()
 * fills the page and hooks the outside callbacks, onEnable() and onDisable() open and end the
 * native ad subscription, and update() reads the back key, advances both buttons and moves the
 * glow and spinners. A click on the reward button changes its rule object first and then mirrors
 * it to the nodes. The wheel and announcement callbacks may come late, so they test alive_ before
 * touching the page.
 */
#include "home/MianPageCameraScript.h"

#include <cmath>
#include <exception>
#include <numbers>

#include "ads/NativeAdDialogScript.h"
#include "ads/NetworkNativeAd.h"
#include "ads/rules/AdLoadChains.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsEvents.h"
#include "economy/rules/DBUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/CountdownText.h"
#include "game/LevelCounts.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "home/rules/MainPageLeaderboard.h"
#include "home/rules/UnlimitedHeartConversion.h"
#include "services/GameServicesClient.h"
#include "services/NativeAd.h"
#include "wheel/FortuneWheelManager.h"

namespace beatfall {
namespace {

constexpr double kSpinnerTurnsPerSecond = 1.2;
constexpr float kSpinnerRadius = 30;

// Scene references may be null, so a page laid out without some node still runs; the helpers here
// skip what is absent.
void setShown(Node* node, bool shown) {
    if (node != nullptr) node->setActive(shown);
}

bool shown(const Node* node) { return node != nullptr && node->activeInHierarchy(); }

// Labels change only when their text does: the renderer keeps each text's picture while it stays the same.
void write(Node* node, const std::string& text) {
    if (node != nullptr && node->label && node->label->text != text) node->label->text = text;
}

}  // namespace

MianPageCameraScript::MianPageCameraScript() = default;
MianPageCameraScript::~MianPageCameraScript() = default;

// The button draws on engine().random(), so it is made on first need and not in the constructor.
// start(), onEnable() and the click handler can each come first; later calls keep the existing
// button.
void MianPageCameraScript::ensureRewardButton() {
    if (rewardButton_ == nullptr) rewardButton_ = std::make_unique<MainPageRewardButton>(engine().random());
}

void MianPageCameraScript::start() {
    ensureRewardButton();
    // Without game services leaderboard_ stays null, and onLeaderBordClick() answers with the
    // download panel instead.
    if (gameServices != nullptr) leaderboard_ = std::make_unique<MainPageLeaderboard>(*gameServices, AllLeaderboardId);
    showTotals();
    showScore();
    checkWheelTimer();
    // The lambdas below hold a bare this. The weak pointer tells them whether onDestroy() has
    // dropped alive_, and then they do nothing.
    std::weak_ptr<bool> alive = alive_;
    // The wheel may outlive the page on its screen's way out (their order of going is the screen's).
    if (fortuneWheelManager != nullptr) {
        fortuneWheelManager->checkWheelTimer = [this, alive] {
            if (!alive.expired()) checkWheelTimer();
        };
    }
    // The heart offer goes first: while it stands, the wheel is not opened by itself, so the two
    // never come up together here.
    if (UnlimitedHeartConversion::isOffered()) {
        setShown(unlimitedHeartChangedPanel, true);
    } else if (fortuneWheelManager != nullptr) {
        fortuneWheelManager->showIfNeeded();
    }
    // An ad that finished loading before this point is shown now; later ones come through the
    // subscription made in onEnable().
    if (adLoader != nullptr && adLoader->mainPageNativeAd()) onMainpageNativeIconLoaded(*adLoader->mainPageNativeAd());
    ConfigData::getDialogString([this, alive](const std::string& text) {
        if (!alive.expired()) onAnnouncement(text);
    });
    updateReardedText();
}

void MianPageCameraScript::onEnable() {
    ensureRewardButton();
    setShown(dialogs, true);
    if (adLoader != nullptr) {
        // This callback has no alive_ test. It relies on adListener_ being cancelled in both
        // onDisable() and onDestroy().
        adListener_ = adLoader->mainPageNativeAd_onLoadComplete().subscribe([this] {
            if (adLoader->mainPageNativeAd()) onMainpageNativeIconLoaded(*adLoader->mainPageNativeAd());
        });
    }
    checkAdTimer();
}

void MianPageCameraScript::onDisable() {
    adListener_.cancel();
    setShown(dialogs, false);
}

void MianPageCameraScript::onDestroy() {
    alive_.reset();
    adListener_.cancel();
}

void MianPageCameraScript::update() {
    const double seconds = engine().time().frameTime();
    // Runs before the back key is read, so a leaderboard retry or a reopened download panel is
    // already in place when the key looks for something to close.
    if (engine().input().focusGained()) onReturnToForeground();
    readBackKey();
    wheelButton_.frame(seconds);
    rewardButton_->frame(seconds);
    mirrorWheelButton();
    mirrorRewardButton();
    // 1.2 turns a second is 432 degrees, so a frame of 1/60 second adds 7.2. The remainder keeps
    // the angle below 360 however long the page stays open.
    spinnerAngle_ = std::fmod(spinnerAngle_ + seconds * kSpinnerTurnsPerSecond * 360, 360);
    glowTime_ += seconds;
    spin(rewardedVideoLoading);
    spin(scoreWating);
    // Both flags are taken last, after readBackKey() has used the values of the previous frame.
    // Moved above it, they would hide a dialog that closed itself on this frame's key.
    wheelShownLastFrame_ = wheelShown();
    screenDialogShownLastFrame_ = screenDialogShown();
}

void MianPageCameraScript::showTotals() {
    const LevelCounts totals = DBUtils::getAllMusicLevelCounts();
    write(starsCount, PersianDigits::of(totals.starCount));
    write(crownCount, PersianDigits::of(totals.crownCount));
    write(cupCount, PersianDigits::of(totals.cupCount));
    write(diamondCount, PersianDigits::of(totals.DiamondCount));
}

void MianPageCameraScript::showScore() { write(scoreTxt, PersianDigits::of(DBUtils::getTrustedScore())); }

void MianPageCameraScript::checkWheelTimer() {
    wheelButton_.checkWheelTimer();
    mirrorWheelButton();
}

void MianPageCameraScript::checkAdTimer() {
    ensureRewardButton();
    rewardButton_->checkAdTimer();
    mirrorRewardButton();
}

void MianPageCameraScript::updateReardedText() {
    ensureRewardButton();
    rewardButton_->updateReardedText();
    mirrorRewardButton();
}

void MianPageCameraScript::mirrorWheelButton() {
    write(fortuneWheelBtnText, PersianDigits::of(wheelButton_.text()));
    if (fortuneWheelGlow == nullptr || !fortuneWheelGlow->sprite) return;
    // A free spin waiting breathes; a wait keeps the glow low. Only its alpha moves: a new size would be a new
    // picture for the renderer every frame.
    const double pulse = 0.5 + 0.5 * std::sin(glowTime_ * 2 * std::numbers::pi / 1.6);
    fortuneWheelGlow->alpha = wheelButton_.canUseWheel() ? static_cast<float>(0.55 + 0.45 * pulse) : 0.25F;
}

void MianPageCameraScript::mirrorRewardButton() {
    if (rewardButton_ == nullptr) return;
    const MainPageRewardButton& button = *rewardButton_;
    // Text and spinner share the button's place, so exactly one of them is switched on.
    setShown(rewardedVideoText, !button.isLoading());
    setShown(rewardedVideoLoading, button.isLoading());
    write(rewardedVideoText, PersianDigits::of(button.text()));
    if (rewardedVideoImage != nullptr) {
        const Sprite& offer = button.isCoinRewarded() ? rewardedVideoSprite_coin : rewardedVideoSprite_Heart;
        // This runs every frame, so the sprite is assigned only when its outline differs from the
        // offer's. Two offers with the same outline would count as one picture.
        if (!rewardedVideoImage->sprite || rewardedVideoImage->sprite->outline != offer.outline) {
            rewardedVideoImage->sprite = offer;
        }
    }
    // A capped button looks asleep until the cap lets a video through.
    if (rewardedVideoButton != nullptr) rewardedVideoButton->alpha = button.cap().canLoadAd() ? 1.0F : 0.6F;
}

// Carries the spinner's "Dot" child round a circle of radius 30: at 0 degrees it is at (0, 30), at
// 90 degrees at (-30, 0). Hidden spinners are skipped, but the shared angle runs on, so both would
// show the same phase.
void MianPageCameraScript::spin(Node* spinner) {
    if (!shown(spinner)) return;
    Node* dot = spinner->find("Dot");
    if (dot == nullptr) return;
    const double radians = spinnerAngle_ * std::numbers::pi / 180;
    dot->position = {static_cast<float>(-std::sin(radians)) * kSpinnerRadius,
                     static_cast<float>(std::cos(radians)) * kSpinnerRadius};
}

void MianPageCameraScript::onAnnouncement(const std::string& text) {
    const std::optional<std::string> shownText = popup_.onAnnouncement(text);
    // Nothing comes back for an empty text or one the player has closed before; the panel is then
    // left as it is.
    if (!shownText) return;
    write(popupText, *shownText);
    setShown(popupPanel, true);
}

void MianPageCameraScript::onReturnToForeground() {
    if (isInSettingProcess_) {
        // Back from the store page: the leaderboard is tried once more, once.
        isInSettingProcess_ = false;
        // The flag is lowered before this call because the call may raise it again through
        // showDownloadGooglePlayPanel(). Lowered afterwards, it would cancel the retry on the next
        // return.
        onLeaderBordClick();
    }
    // Both buttons are checked again so that a wait which ended while the player was away shows at
    // once.
    checkWheelTimer();
    checkAdTimer();
}

bool MianPageCameraScript::wheelShown() const {
    return fortuneWheelManager != nullptr && fortuneWheelManager->isShown();
}

bool MianPageCameraScript::screenDialogShown() const { return otherDialogShown && otherDialogShown(); }

void MianPageCameraScript::readBackKey() {
    // One press closes one layer, in this order: a screen dialog, the wheel, the download panel,
    // the heart offer. The game quits only when none of them takes the key.
    if (!engine().input().backPressed()) return;
    // The store and the wheel close themselves on the key, perhaps earlier in this very frame: what was open in the
    // last frame takes the key as well as what is open now.
    if (screenDialogShown() || screenDialogShownLastFrame_) return;
    if (wheelShown() || wheelShownLastFrame_) {
        // If the wheel already closed on this key, only the last frame's flag is set: the press is
        // used up here without another hide(), and does not fall through to quitting.
        if (wheelShown()) fortuneWheelManager->hide();
    } else if (shown(downloadGooglePlayPanel)) {
        onBackInDownloadGooglePlayPanel();
    } else if (shown(unlimitedHeartChangedPanel)) {
        // Left without its button: no coins, and the offer comes back with the page.
        setShown(unlimitedHeartChangedPanel, false);
    } else {
        onQuitClicked();
    }
}

void MianPageCameraScript::onRewardVideoClick() {
    ensureRewardButton();
    // A refusal means a video is already loading or the cap did not accept the tap. The nodes are
    // mirrored in either case, and no load is started.
    if (!rewardButton_->onRewardVideoClick()) {
        mirrorRewardButton();
        return;
    }
    mirrorRewardButton();
    // onRewardVideoClick() has already marked the button as loading, so further taps are refused
    // meanwhile. Each outcome tells the rule object first and mirrors second, or the spinner would
    // be drawn from the old state.
    MyRewardedAdLoader::load(
        mainPageRewardPlacement,
        [this] {
            rewardButton_->onWatched();
            mirrorRewardButton();
        },
        [this] {
            rewardButton_->onClosed();
            mirrorRewardButton();
        },
        [this] {
            engine().platform().toast(MainPageRewardButton::kTryAgainToast);
            rewardButton_->onNoVideo();
            mirrorRewardButton();
        },
        &videoOwner_);
}

void MianPageCameraScript::onWheelBtnClicked() {
    // A true answer means the wheel has opened; otherwise the player is told how long is left.
    if (fortuneWheelManager == nullptr || fortuneWheelManager->showIfNeeded()) return;
    engine().platform().toast(PersianDigits::of(CountdownText::of(fortuneWheelManager->getRemainingTimeInSecond())));
}

void MianPageCameraScript::setScoreWaiting(bool waiting) {
    setShown(scoreBtn, !waiting);
    setShown(scoreWating, waiting);
}

void MianPageCameraScript::onLeaderBordClick() {
    // Both cases end at the download panel, which also arms the retry for the next return to the
    // foreground.
    if (!IsPlayServicesAvailable() || leaderboard_ == nullptr) {
        showDownloadGooglePlayPanel();
        return;
    }
    if (leaderboard_->isWaiting()) return;
    // The spinner goes up before the call because the answer may come inside it. Raised
    // afterwards, it would cover a button that had already been given back.
    setScoreWaiting(true);
    leaderboard_->onLeaderBordClick([this] { setScoreWaiting(false); }, [this] { showScore(); });
    // A sign-in that could not start has already given the button back.
    if (!leaderboard_->isWaiting()) setScoreWaiting(false);
}

void MianPageCameraScript::onRateBtnClicked() {
    try {
        // Analytics has its own try block so that its failure cannot keep the player from the
        // rating page.
        AnalyticsEvents::rateUs();
    } catch (const std::exception& error) {
        Log::warning("main page: the rating's analytics failed: ", error.what());
    }
    // The store app takes the rating where there is one; elsewhere its page opens in the browser, when it has a web
    // address. Neither is shown as a failure to the player.
    if (engine().platform().sendIntent(kRateAction, rateUrl)) return;
    openAddress(rateUrl, "the store page");
}

void MianPageCameraScript::onInstaClick() { openAddress(socialPageUrl, "the social page"); }

// A refused address and an exception both end in the log, so callers carry on either way;
// onDownloadGPSClicked() hides its panel even when nothing opened.
void MianPageCameraScript::openAddress(const std::string& address, const char* what) {
    try {
        if (!engine().platform().openUrl(address)) Log::debug("main page: ", what, " did not open");
    } catch (const std::exception& error) {
        Log::warning("main page: ", what, " did not open: ", error.what());
    }
}

void MianPageCameraScript::onClosePopupClick() {
    try {
        popup_.onClosePopupClick();
    } catch (const std::exception& error) {
        // Not remembered: the text shows once more on the next visit, nothing worse.
        Log::error("main page: the closed announcement was not stored: ", error.what());
    }
    setShown(popupPanel, false);
}

void MianPageCameraScript::onUnlimitedHeartChangedPanelBtnClicked() {
    try {
        UnlimitedHeartConversion::accept();
    } catch (const std::exception& error) {
        Log::error("main page: the unlimited hearts were not converted: ", error.what());
        engine().platform().toast(PlayerTexts::kTryAgain);
        // The panel stays open after a failure, so the player can press the button again.
        return;
    }
    setShown(unlimitedHeartChangedPanel, false);
}

void MianPageCameraScript::showDownloadGooglePlayPanel() {
    // Set when the panel opens, not when its button is pressed: any return to the foreground
    // retries the leaderboard unless the panel was left with the back key.
    isInSettingProcess_ = true;
    setShown(downloadGooglePlayPanel, true);
}

void MianPageCameraScript::onDownloadGPSClicked() {
    openAddress(gameServicesStoreUrl, "the game services' store page");
    // Only the panel goes; isInSettingProcess_ stays set so that coming back from the store
    // retries the leaderboard.
    setShown(downloadGooglePlayPanel, false);
}

void MianPageCameraScript::onBackInDownloadGooglePlayPanel() {
    setShown(downloadGooglePlayPanel, false);
    isInSettingProcess_ = false;
}

void MianPageCameraScript::onQuitClicked() {
    if (gameServices != nullptr) {
        try {
            // A sign-out that throws is logged and must not stop the quit below.
            gameServices->signOut();
        } catch (const std::exception& error) {
            Log::warning("main page: the sign-out failed: ", error.what());
        }
    }
    engine().platform().quit();
}

void MianPageCameraScript::onSettingsClicked() {
    if (openSettings) openSettings();
}

void MianPageCameraScript::onTutorialClicked() {
    if (openTutorial) openTutorial();
}

void MianPageCameraScript::onMainpageNativeIconLoaded(const NativeAd& ad) {
    if (adService == nullptr) return;
    // The member keeps the ad after this call. A later load replaces it, and texts, icon and click
    // listeners are then all set again from the new one.
    nativeAd_ = std::make_unique<NetworkNativeAd>(ad, *adService);
    write(nativeAdBtnText, nativeAd_->GetHeadline());
    write(nativeAdBtnSubtitle, nativeAd_->GetDescription());
    write(nativeAdBtnCTA, nativeAd_->GetCallToAction());
    if (nativeAdBtnIcon != nullptr && nativeAdBtnIcon->sprite) {
        // The icon's present sprite is passed along with the ad's texture, so an icon node without
        // a sprite is left alone.
        nativeAdBtnIcon->sprite =
            NativeAdDialogScript::pictureOf(nativeAd_->GetIconTexture2D(), *nativeAdBtnIcon->sprite);
    }
    for (Node* view : {nativeAdBtnText, nativeAdBtnSubtitle, nativeAdBtnIcon, nativeAdPanel}) {
        if (view != nullptr) nativeAd_->setClickListener(*view);
    }
    setShown(nativeAdPanel, true);
}

}  // namespace beatfall
