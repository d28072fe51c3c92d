#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/PrimaryAnalyticsClient.h"

namespace beatfall {

// The primary analytics client for tests. It records events and user properties in order, can be told to fail,
// and completes the availability check on a worker thread, as the real client does, when the test says so.
// Safe to call from the worker thread while the test reads it.
class ScriptedPrimaryAnalyticsClient : public PrimaryAnalyticsClient {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<AnalyticsParameter> parameters;

        bool operator==(const LoggedEvent&) const = default;
    };

    void setAvailability(AnalyticsAvailability availability);
    // While set, logEvent throws std::runtime_error with this message and records nothing; nullopt stops it.
    void setFailure(std::optional<std::string> message);

    // Runs the pending availability completion on a fresh worker thread and waits for it; an exception it throws
    // is thrown again here. False when no check is pending.
    bool completeAvailabilityCheck();
    int availabilityChecks() const;

    std::vector<LoggedEvent> events() const;
    std::map<std::string, std::string> userProperties() const;

    void checkAvailability(std::function<void(AnalyticsAvailability)> onComplete) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void setUserProperty(std::string_view name, std::string_view value) override;

private:
    mutable std::mutex mutex_;
    AnalyticsAvailability availability_ = AnalyticsAvailability::Available;
    std::optional<std::string> failure_;
    std::function<void(AnalyticsAvailability)> pendingCheck_;
    int availabilityChecks_ = 0;
    std::vector<LoggedEvent> events_;
    std::map<std::string, std::string> userProperties_;
};

}  // namespace beatfall
