#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/AnalyticsParameter.h"

namespace beatfall {

class PrimaryAnalyticsClient;
class SecondaryAnalyticsClient;

// The one way every event reaches the two analytics clients. Silent until the primary client reports itself
// available at start-up (events before that are lost, not queued, for both clients); a failure of either client
// never reaches the game. One instance per game context, as the game's other class-wide helpers.
class AnalyticsHelper {
public:
    // One parameter of an event, for the array form.
    class MyParameter {
    public:
        MyParameter(std::string name, std::string value);
        MyParameter(std::string name, const char* value) : MyParameter(std::move(name), std::string(value)) {}
        MyParameter(std::string name, std::int64_t value);
        MyParameter(std::string name, int value) : MyParameter(std::move(name), std::int64_t{value}) {}
        MyParameter(std::string name, double value);

        std::string name;
        AnalyticsValue value;
        // The same pair as the primary client takes it.
        AnalyticsParameter parameter;
    };

    // Hands work to the game's main thread (the engine's queue); the availability check may answer elsewhere.
    using MainThreadPost = std::function<void(std::function<void()>)>;

    static AnalyticsHelper& getInstance();

    // Start-up: asks the primary client whether it can run. Its answer is handed to the main thread; there, when
    // Available, the helper starts sending and `onReady` runs (the start-up batch of events).
    void start(PrimaryAnalyticsClient* primary, SecondaryAnalyticsClient* secondary, MainThreadPost toMainThread,
               std::function<void()> onReady = {});
    bool ready() const { return app != nullptr; }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
    void LogEvent(std::string_view name, std::string_view parameterName, std::int32_t parameterValue);
    // An empty array sends the event without parameters.
    void LogEvent(std::string_view name, std::span<const MyParameter> parameters);

    static std::vector<AnalyticsParameter> getPrimaryParameters(std::span<const MyParameter> parameters);
    static AnalyticsValueMap getSecondaryParameters(std::span<const MyParameter> parameters);

    // The primary client once it is available; null until then.
    PrimaryAnalyticsClient* app = nullptr;

private:
    void onAvailability(bool available, PrimaryAnalyticsClient* primary, const std::function<void()>& onReady);
    void sendOneParameter(std::string_view name, std::string_view parameterName, const AnalyticsValue& value);
    void sendSecondaryEvent(std::string_view name, std::string_view parameterName, const AnalyticsValue& value);

    SecondaryAnalyticsClient* secondary_ = nullptr;
    // Lets a late availability answer tell that this helper is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace beatfall
