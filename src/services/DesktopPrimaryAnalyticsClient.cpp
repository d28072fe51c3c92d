/*
 * Turns each call into a JSON record and passes it to a recorder, which does the storing and
 * sending. The recorder exists only when analytics is enabled, so a null pointer is the disabled
 * state and each method checks it first.
 */
#include "services/DesktopPrimaryAnalyticsClient.h"

#include "engine/MainThreadQueue.h"
#include "services/AnalyticsJson.h"

namespace beatfall {

DesktopPrimaryAnalyticsClient::DesktopPrimaryAnalyticsClient(const DesktopAnalyticsSettings& settings, WebClient& web,
                                                             MainThreadQueue& mainThread,
                                                             AnalyticsRecorder::Clock clock)
    : mainThread_(mainThread) {
    if (settings.enabled) recorder_ = std::make_unique<AnalyticsRecorder>(settings, kClientName, web, std::move(clock));
}

void DesktopPrimaryAnalyticsClient::checkAvailability(std::function<void(AnalyticsAvailability)> onComplete) {
    if (!onComplete) return;
    const AnalyticsAvailability availability =
        recorder_ ? AnalyticsAvailability::Available : AnalyticsAvailability::Disabled;
    // Posted rather than called here, so the callback never runs inside the caller's own call. The
    // availability is captured by value and needs nothing from this object later.
    mainThread_.post([onComplete = std::move(onComplete), availability] { onComplete(availability); });
}

void DesktopPrimaryAnalyticsClient::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!recorder_) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A name given twice keeps its first place but takes the last value.
    for (const AnalyticsParameter& parameter : parameters) values[parameter.name] = toJson(parameter.value);
    recorder_->record(name, values);
}

void DesktopPrimaryAnalyticsClient::setUserProperty(std::string_view name, std::string_view value) {
    if (recorder_) recorder_->recordProperty(name, value);
}

void DesktopPrimaryAnalyticsClient::tick(double nowSeconds) {
    if (recorder_) recorder_->tick(nowSeconds);
}

}  // namespace beatfall
