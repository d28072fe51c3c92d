#pragma once

#include <memory>

#include "services/AnalyticsRecorder.h"
#include "services/DesktopAnalyticsSettings.h"
#include "services/SecondaryAnalyticsClient.h"

namespace beatfall {

class WebClient;

// The secondary analytics client on the desktop: events go to "secondary.jsonl" in the analytics folder (and to the
// server when "analyticsUrl" is set), their parameters by name. Off when the setting turns analytics off.
class DesktopSecondaryAnalyticsClient : public SecondaryAnalyticsClient {
public:
    static constexpr const char* kClientName = "secondary";

    DesktopSecondaryAnalyticsClient(const DesktopAnalyticsSettings& settings, WebClient& web,
                                    AnalyticsRecorder::Clock clock);

    void reportEvent(std::string_view name, const AnalyticsValueMap& parameters) override;

    void tick(double nowSeconds);
    const AnalyticsRecorder* recorder() const { return recorder_.get(); }

private:
    std::unique_ptr<AnalyticsRecorder> recorder_;
};

}  // namespace beatfall
