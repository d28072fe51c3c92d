#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "analytics/rules/WalletAnalytics.h"
#include "services/DesktopPrimaryAnalyticsClient.h"
#include "services/DesktopSecondaryAnalyticsClient.h"
#include "services/HouseNativeAdService.h"
#include "services/HouseVideoService.h"
#include "services/LocalGameServicesClient.h"
#include "services/OnlineScoresClient.h"
#include "services/Services.h"

namespace beatfall {

class Engine;
class HouseVideoOverlay;
class LeaderboardPanel;
class OnlineBoardPanel;
class Node;

// The vendor services of a desktop run, made over one engine: the analytics clients writing under the data folder
// (and sending when "analyticsUrl" is set), the house video with its overlay, the house native ads, and the game
// services kept on the device with their leaderboard panel. Making it installs the rewarded-video loader and
// starts the analytics helper; the uploads move on once a frame. The engine and its bindings outlive it; it
// closes the screens as it goes, since the objects kept across screens stand on it.
class DesktopServices {
public:
    explicit DesktopServices(Engine& engine, std::function<void()> onAnalyticsReady = {});
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    Services services();
    HouseVideoService& rewardedVideos() { return *rewardedVideos_; }
    HouseNativeAdService& nativeAds() { return *nativeAds_; }
    LocalGameServicesClient& gameServices() { return *gameServices_; }
    HouseVideoOverlay& videoOverlay() { return *videoOverlay_; }
    LeaderboardPanel& leaderboardPanel() { return *leaderboardPanel_; }
    // The score server's client when the `scoresUrl` setting names one; null otherwise (local boards only).
    OnlineScoresClient* onlineScores() { return onlineScores_.get(); }
    // A song's online board, with the score server only; null otherwise.
    OnlineBoardPanel* onlineBoardPanel() { return onlineBoardPanel_; }

    // Moves the analytics uploads on.
    void tick(double nowSeconds);

private:
    Engine& engine_;
    std::unique_ptr<DesktopPrimaryAnalyticsClient> primary_;
    std::unique_ptr<DesktopSecondaryAnalyticsClient> secondary_;
    HouseVideoOverlay* videoOverlay_ = nullptr;
    std::unique_ptr<HouseVideoService> rewardedVideos_;
    std::unique_ptr<HouseNativeAdService> nativeAds_;
    std::unique_ptr<LocalGameServicesClient> gameServices_;
    std::unique_ptr<OnlineScoresClient> onlineScores_;
    LeaderboardPanel* leaderboardPanel_ = nullptr;
    OnlineBoardPanel* onlineBoardPanel_ = nullptr;
    Node* ticker_ = nullptr;
    WalletAnalytics walletAnalytics_;
};

}  // namespace beatfall
