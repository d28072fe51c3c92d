/*
 * Feeds events from a name-to-value map to a recorder that is created only when analytics is
 * enabled; without it, events and ticks do nothing.
 */
#include "services/DesktopSecondaryAnalyticsClient.h"

#include "services/AnalyticsJson.h"

namespace beatfall {

DesktopSecondaryAnalyticsClient::DesktopSecondaryAnalyticsClient(const DesktopAnalyticsSettings& settings,
                                                                 WebClient& web, AnalyticsRecorder::Clock clock) {
    if (settings.enabled) recorder_ = std::make_unique<AnalyticsRecorder>(settings, kClientName, web, std::move(clock));
}

void DesktopSecondaryAnalyticsClient::reportEvent(std::string_view name, const AnalyticsValueMap& parameters) {
    if (!recorder_) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // The map iterates sorted by name, so the record lists parameters in that order, not in the
    // order the caller added them.
    for (const auto& [key, value] : parameters) values[key] = toJson(value);
    recorder_->record(name, values);
}

void DesktopSecondaryAnalyticsClient::tick(double nowSeconds) {
    if (recorder_) recorder_->tick(nowSeconds);
}

}  // namespace beatfall
