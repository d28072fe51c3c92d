#pragma once

#include <memory>

#include "services/AnalyticsRecorder.h"
#include "services/DesktopAnalyticsSettings.h"
#include "services/PrimaryAnalyticsClient.h"

namespace beatfall {

class MainThreadQueue;
class WebClient;

// The primary analytics client on the desktop: events go to "primary.jsonl" in the analytics folder (and to the
// server when "analyticsUrl" is set). The availability check answers on the main thread in the next frame:
// Available, or Disabled when the setting turns analytics off (nothing is then written at all).
class DesktopPrimaryAnalyticsClient : public PrimaryAnalyticsClient {
public:
    static constexpr const char* kClientName = "primary";

    DesktopPrimaryAnalyticsClient(const DesktopAnalyticsSettings& settings, WebClient& web, MainThreadQueue& mainThread,
                                  AnalyticsRecorder::Clock clock);

    void checkAvailability(std::function<void(AnalyticsAvailability)> onComplete) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void setUserProperty(std::string_view name, std::string_view value) override;

    // Moves the uploads on; once a frame.
    void tick(double nowSeconds);
    const AnalyticsRecorder* recorder() const { return recorder_.get(); }

private:
    MainThreadQueue& mainThread_;
    std::unique_ptr<AnalyticsRecorder> recorder_;
};

}  // namespace beatfall
