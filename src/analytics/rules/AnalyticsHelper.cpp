/*
 * Passes named events to a primary and an optional secondary client, turning exceptions into log
 * warnings. Control begins in start(), whose availability answer travels through the main-thread
 * post to onAvailability(); that sets app, the pointer every LogEvent form tests before doing
 * anything. Single-parameter events go through sendOneParameter(), while array events are
 * converted once for each client. Both clients are held as raw pointers, so they must outlive
 * their use here.
 */
#include "analytics/rules/AnalyticsHelper.h"

#include <exception>

#include "engine/Log.h"
#include "game/GameContext.h"
#include "services/PrimaryAnalyticsClient.h"
#include "services/SecondaryAnalyticsClient.h"

namespace beatfall {
namespace {

// Analytics must never change what the game does: every failure of a client stops at this guard.
template <class Send>
void guarded(std::string_view name, Send&& send) {
    try {
        // Runs synchronously on the caller's thread, so the by-reference captures of the lambdas
        // passed in stay valid.
        send();
    } catch (const std::exception& error) {
        Log::warning("analytics event ", name, " not sent: ", error.what());
    } catch (...) {
        // Something not derived from std::exception was thrown, so there is no message to add.
        Log::warning("analytics event ", name, " not sent");
    }
}

}  // namespace

// The first two members copy the arguments and only the last one moves them. This relies on
// parameter being declared after name and value in the class, because members are initialised in
// declaration order.
AnalyticsHelper::MyParameter::MyParameter(std::string name, std::string value)
    : name(name), value(value), parameter{std::move(name), std::move(value)} {}

AnalyticsHelper::MyParameter::MyParameter(std::string name, std::int64_t value)
    : name(name), value(value), parameter{std::move(name), value} {}

AnalyticsHelper::MyParameter::MyParameter(std::string name, double value)
    : name(name), value(value), parameter{std::move(name), value} {}

AnalyticsHelper& AnalyticsHelper::getInstance() { return GameContext::current().state<AnalyticsHelper>(); }

void AnalyticsHelper::start(PrimaryAnalyticsClient* primary, SecondaryAnalyticsClient* secondary,
                            MainThreadPost toMainThread, std::function<void()> onReady) {
    // Stored before the check below, yet unused until app is set, since every send tests app
    // first.
    secondary_ = secondary;
    if (primary == nullptr || !toMainThread) {
        Log::warning("analytics not started: no primary client");
        return;
    }
    // A weak reference, so a pending answer does not keep the token alive: it expires together
    // with the helper.
    std::weak_ptr<int> alive = alive_;
    // Covers the request itself. An answer that the main thread runs later is outside this guard,
    // which is why onReady gets its own.
    guarded("availability check", [&] {
        primary->checkAvailability([this, alive, primary, toMainThread, onReady](AnalyticsAvailability availability) {
            // Possibly on the client's worker thread: nothing of the game is touched here.
            toMainThread([this, alive, primary, onReady, availability] {
                // Must come before any use of the captured this, which dangles once the helper is
                // destroyed.
                if (alive.expired()) return;
                onAvailability(availability == AnalyticsAvailability::Available, primary, onReady);
            });
        });
    });
}

void AnalyticsHelper::onAvailability(bool available, PrimaryAnalyticsClient* primary,
                                     const std::function<void()>& onReady) {
    if (!available) {
        Log::debug("analytics not available on this device: no events this run");
        return;
    }
    // Set before onReady runs, otherwise the events of the start-up batch would be dropped by the
    // null test in LogEvent.
    app = primary;
    if (onReady) guarded("start-up batch", onReady);
}

void AnalyticsHelper::LogEvent(std::string_view name) {
    if (app == nullptr) return;
    guarded(name, [&] {
        // Both sends share one guard: if the primary client throws, the secondary is not called
        // for this event.
        app->logEvent(name, {});
        if (secondary_ != nullptr) secondary_->reportEvent(name, {});
    });
}

void AnalyticsHelper::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue) {
    sendOneParameter(name, parameterName, std::string(parameterValue));
}

void AnalyticsHelper::LogEvent(std::string_view name, std::string_view parameterName, std::int32_t parameterValue) {
    // Widened to 64 bits, the same integer type MyParameter stores.
    sendOneParameter(name, parameterName, std::int64_t{parameterValue});
}

void AnalyticsHelper::sendOneParameter(std::string_view name, std::string_view parameterName,
                                       const AnalyticsValue& value) {
    if (app == nullptr) return;
    guarded(name, [&] {
        app->logEvent(name, {AnalyticsParameter{std::string(parameterName), value}});
        sendSecondaryEvent(name, parameterName, value);
    });
}

void AnalyticsHelper::sendSecondaryEvent(std::string_view name, std::string_view parameterName,
                                         const AnalyticsValue& value) {
    if (secondary_ == nullptr) return;
    AnalyticsValueMap parameters;
    // An empty parameter name gives the secondary client an empty map, so the event goes out
    // without parameters.
    if (!parameterName.empty()) parameters.emplace(std::string(parameterName), value);
    secondary_->reportEvent(name, parameters);
}

void AnalyticsHelper::LogEvent(std::string_view name, std::span<const MyParameter> parameters) {
    if (app == nullptr) return;
    guarded(name, [&] {
        // The conversion happens inside the guard too, so an exception while building the list is
        // logged like a failed send.
        app->logEvent(name, getPrimaryParameters(parameters));
        if (secondary_ != nullptr) secondary_->reportEvent(name, getSecondaryParameters(parameters));
    });
}

std::vector<AnalyticsParameter> AnalyticsHelper::getPrimaryParameters(std::span<const MyParameter> parameters) {
    std::vector<AnalyticsParameter> result;
    result.reserve(parameters.size());
    for (const MyParameter& parameter : parameters) result.push_back(parameter.parameter);
    return result;
}

AnalyticsValueMap AnalyticsHelper::getSecondaryParameters(std::span<const MyParameter> parameters) {
    AnalyticsValueMap result;
    // A repeated name keeps its last value: "level" 1 followed by "level" 2 leaves just 2 here,
    // while getPrimaryParameters() passes on both entries in order.
    for (const MyParameter& parameter : parameters) result.insert_or_assign(parameter.name, parameter.value);
    return result;
}

}  // namespace beatfall
