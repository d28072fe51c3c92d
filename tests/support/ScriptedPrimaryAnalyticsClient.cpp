/*
 * Keeps the scripted answers and the recorded calls behind one mutex. checkAvailability only
 * counts and stores its callback; completeAvailabilityCheck later runs it on a thread of its own
 * and joins that thread. Events and user properties are handed back as copies made under the lock.
 */
#include "support/ScriptedPrimaryAnalyticsClient.h"

#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>

namespace beatfall {

void ScriptedPrimaryAnalyticsClient::setAvailability(AnalyticsAvailability availability) {
    std::lock_guard lock(mutex_);
    availability_ = availability;
}

void ScriptedPrimaryAnalyticsClient::setFailure(std::optional<std::string> message) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(message);
}

bool ScriptedPrimaryAnalyticsClient::completeAvailabilityCheck() {
    std::function<void(AnalyticsAvailability)> completion;
    AnalyticsAvailability availability{};
    {
        std::lock_guard lock(mutex_);
        if (!pendingCheck_) return false;
        // Emptied under the lock, so a check completes once. The availability is the one set by
        // now, not when the check was asked for.
        completion = std::exchange(pendingCheck_, nullptr);
        availability = availability_;
    }
    // The lock is released by now: the callback may call this client, whose methods take the same
    // non-recursive mutex.
    std::exception_ptr fault;
    std::thread worker([&] {
        try {
            completion(availability);
        } catch (...) {
            // An exception leaving the thread's function would end the process, so it is carried
            // to the caller.
            fault = std::current_exception();
        }
    });
    worker.join();
    if (fault) std::rethrow_exception(fault);
    return true;
}

int ScriptedPrimaryAnalyticsClient::availabilityChecks() const {
    std::lock_guard lock(mutex_);
    return availabilityChecks_;
}

std::vector<ScriptedPrimaryAnalyticsClient::LoggedEvent> ScriptedPrimaryAnalyticsClient::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::map<std::string, std::string> ScriptedPrimaryAnalyticsClient::userProperties() const {
    std::lock_guard lock(mutex_);
    return userProperties_;
}

void ScriptedPrimaryAnalyticsClient::checkAvailability(std::function<void(AnalyticsAvailability)> onComplete) {
    std::lock_guard lock(mutex_);
    ++availabilityChecks_;
    // A newer check replaces one still pending, whose callback then never runs.
    pendingCheck_ = std::move(onComplete);
}

void ScriptedPrimaryAnalyticsClient::logEvent(std::string_view name,
                                              const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard lock(mutex_);
    if (failure_) throw std::runtime_error(*failure_);
    events_.push_back(LoggedEvent{std::string(name), parameters});
}

void ScriptedPrimaryAnalyticsClient::setUserProperty(std::string_view name, std::string_view value) {
    std::lock_guard lock(mutex_);
    userProperties_[std::string(name)] = std::string(value);
}

}  // namespace beatfall
