/*
 * Records reported events under a mutex, or throws the scripted failure instead of recording.
 */
#include "support/ScriptedSecondaryAnalyticsClient.h"

#include <stdexcept>
#include <utility>

namespace beatfall {

void ScriptedSecondaryAnalyticsClient::setFailure(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

std::vector<ScriptedSecondaryAnalyticsClient::ReportedEvent> ScriptedSecondaryAnalyticsClient::events() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is held, so later reports cannot change what the caller
    // reads.
    return events_;
}

void ScriptedSecondaryAnalyticsClient::reportEvent(std::string_view name, const AnalyticsValueMap& parameters) {
    std::lock_guard lock(mutex_);
    if (failure_) throw std::runtime_error(*failure_);
    events_.push_back(ReportedEvent{std::string(name), parameters});
}

}  // namespace beatfall
