/*
 * Builds the desktop services over one engine, connects them to the global helpers and takes them
 * down again. Construction follows the dependencies: the overlay comes before the video service,
 * the game services before their panel, and the score client before the online boards.
 * ServicesTicker, on a node kept across screens, then calls tick once a frame. The destructor
 * unhooks the globals first and closes the screens while the services still exist.
 */
#include "services/desktop/DesktopServices.h"

#include "ads/HouseVideoOverlay.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "analytics/rules/AnalyticsHelper.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"
#include "home/LeaderboardPanel.h"
#include "home/OnlineBoardPanel.h"

namespace beatfall {
namespace {

constexpr const char* kSongTitleSetting = "tutorialTitle";
// The name the player shows on the online boards; empty shows their key's fingerprint.
constexpr const char* kPlayerNameSetting = "playerName";

// Ticks the services each frame from the objects kept across screens.
class ServicesTicker : public Component {
public:
    explicit ServicesTicker(DesktopServices& services) : services_(services) {}
    void update() override { services_.tick(engine().time().realTime()); }

private:
    DesktopServices& services_;
};

}  // namespace

DesktopServices::DesktopServices(Engine& engine, std::function<void()> onAnalyticsReady) : engine_(engine) {
    const auto analytics = DesktopAnalyticsSettings::from(engine.settings(), engine.paths().dataDir);
    const auto clock = [] { return GameContext::systemMillis(); };
    primary_ = std::make_unique<DesktopPrimaryAnalyticsClient>(analytics, engine.web(), engine.mainThread(), clock);
    secondary_ = std::make_unique<DesktopSecondaryAnalyticsClient>(analytics, engine.web(), clock);
    videoOverlay_ = &HouseVideoOverlay::create(engine, engine.settings().text(kSongTitleSetting, "آموزش"));
    rewardedVideos_ =
        std::make_unique<HouseVideoService>(HouseVideoService::modeFrom(engine.settings()), videoOverlay_);
    nativeAds_ = std::make_unique<HouseNativeAdService>(engine.paths().assetsDir / "ads" / "inventory.json",
                                                        engine.platform(), engine.mainThread());
    gameServices_ = std::make_unique<LocalGameServicesClient>(engine.preferences(), engine.mainThread());
    leaderboardPanel_ = &LeaderboardPanel::create(engine, *gameServices_);
    // With an empty setting both onlineScores_ and onlineBoardPanel_ stay null, so their users
    // have to check.
    if (const std::string scoresUrl = engine.settings().text(OnlineScoresClient::kSetting); !scoresUrl.empty()) {
        onlineScores_ = std::make_unique<OnlineScoresClient>(scoresUrl, engine.preferences(), engine.web());
        onlineScores_->setName(engine.settings().text(kPlayerNameSetting));
        leaderboardPanel_->useOnlineBoards(onlineScores_.get());
        onlineBoardPanel_ = &OnlineBoardPanel::create(engine, *onlineScores_);
    }
    ticker_ = &engine.screens().persistent().world().addChild("ServicesTicker");
    ticker_->addComponent<ServicesTicker>(*this);

    // The loader gets a bare pointer while ownership stays here, which is why the destructor
    // installs null.
    MyRewardedAdLoader::install(rewardedVideos_.get(),
                                [&engine](std::string_view text) { engine.platform().toast(text); });
    // The wallet reports what the player earns and spends as the game's analytics events.
    HeartUtils::setAnalytics(&walletAnalytics_);
    // The helper is given a way to post to the main thread because the availability check may
    // complete on a worker thread.
    AnalyticsHelper::getInstance().start(
        primary_.get(), secondary_.get(),
        [&engine](std::function<void()> task) { engine.mainThread().post(std::move(task)); },
        std::move(onAnalyticsReady));
}

// The kept nodes stand on these services: they go first.
DesktopServices::~DesktopServices() {
    // HeartUtils holds the address of a member, which must be withdrawn before that member dies.
    HeartUtils::setAnalytics(nullptr);
    MyRewardedAdLoader::install(nullptr, {});
    gameServices_->setShowBoard({});
    // The panels were built on the game services and the score client, and the ticker refers to
    // this object, so this has to run before any of them is destroyed.
    engine_.screens().closeAll();
    // Reset only after closeAll, since both panels were given this client.
    onlineScores_.reset();
}

// The pointers are borrowed and last as long as this object. The final one, push messaging, is
// null on the desktop.
Services DesktopServices::services() {
    return Services{rewardedVideos_.get(), nativeAds_.get(),    primary_.get(),
                    secondary_.get(),      gameServices_.get(), nullptr};
}

void DesktopServices::tick(double nowSeconds) {
    primary_->tick(nowSeconds);
    secondary_->tick(nowSeconds);
    if (onlineScores_) onlineScores_->poll();
}

}  // namespace beatfall
