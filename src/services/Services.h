#pragma once

namespace beatfall {

class RewardedVideoService;
class NativeAdService;
class PrimaryAnalyticsClient;
class SecondaryAnalyticsClient;
class GameServicesClient;
class PushMessagingClient;

// The vendor services of one run, owned elsewhere: by the program for a real run, by the test for a scripted one.
struct Services {
    RewardedVideoService* rewardedVideos = nullptr;
    NativeAdService* nativeAds = nullptr;
    PrimaryAnalyticsClient* primaryAnalytics = nullptr;
    SecondaryAnalyticsClient* secondaryAnalytics = nullptr;
    GameServicesClient* gameServices = nullptr;
    PushMessagingClient* pushMessaging = nullptr;
};

}  // namespace beatfall
