#pragma once

#include "services/ScriptedGameServicesClient.h"
#include "services/ScriptedNativeAdService.h"
#include "services/ScriptedPrimaryAnalyticsClient.h"
#include "services/ScriptedPushMessagingClient.h"
#include "services/ScriptedRewardedVideoService.h"
#include "services/ScriptedSecondaryAnalyticsClient.h"
#include "services/Services.h"

namespace beatfall {

// One scripted stand-in of every vendor service, for a test that runs game code needing all of them.
struct ScriptedServices {
    ScriptedRewardedVideoService rewardedVideos;
    ScriptedNativeAdService nativeAds;
    ScriptedPrimaryAnalyticsClient primaryAnalytics;
    ScriptedSecondaryAnalyticsClient secondaryAnalytics;
    ScriptedGameServicesClient gameServices;
    ScriptedPushMessagingClient pushMessaging;

    Services services() {
        return Services{&rewardedVideos,     &nativeAds,    &primaryAnalytics,
                        &secondaryAnalytics, &gameServices, &pushMessaging};
    }
};

}  // namespace beatfall
