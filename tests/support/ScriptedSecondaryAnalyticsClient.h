#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/SecondaryAnalyticsClient.h"

namespace beatfall {

// The secondary analytics client for tests: records events in order and can be told to fail. Safe to call from
// the analytics worker thread while the test reads it.
class ScriptedSecondaryAnalyticsClient : public SecondaryAnalyticsClient {
public:
    struct ReportedEvent {
        std::string name;
        AnalyticsValueMap parameters;

        bool operator==(const ReportedEvent&) const = default;
    };

    // While set, reportEvent throws std::runtime_error with this message and records nothing; nullopt stops it.
    void setFailure(std::optional<std::string> message);
    std::vector<ReportedEvent> events() const;

    void reportEvent(std::string_view name, const AnalyticsValueMap& parameters) override;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    std::vector<ReportedEvent> events_;
};

}  // namespace beatfall
