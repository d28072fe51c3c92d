#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "services/AnalyticsParameter.h"

namespace beatfall {

// What the start-up availability check found. Only Available lets analytics run.
enum class AnalyticsAvailability { Available, Disabled, UpdateRequired, Unavailable };

// The primary analytics client: events with typed parameters, some under the client's standard names.
class PrimaryAnalyticsClient {
public:
    // The client's standard event and parameter names.
    struct StandardEvent {
        static constexpr const char* EarnVirtualCurrency = "earn_virtual_currency";
        static constexpr const char* SpendVirtualCurrency = "spend_virtual_currency";
        static constexpr const char* LevelUp = "level_up";
        static constexpr const char* PostScore = "post_score";
    };
    struct StandardParameter {
        static constexpr const char* VirtualCurrencyName = "virtual_currency_name";
        static constexpr const char* Value = "value";
        static constexpr const char* ItemName = "item_name";
        static constexpr const char* Level = "level";
        static constexpr const char* Score = "score";
    };

    virtual ~PrimaryAnalyticsClient() = default;

    // Checks once, at start-up, that the client can run. The real client calls `onComplete` on a worker thread of
    // its task library, never on the main thread: whatever the completion does must be safe there, or be handed
    // to the main thread. Until it reports Available the game sends nothing.
    virtual void checkAvailability(std::function<void(AnalyticsAvailability)> onComplete) = 0;
    // May throw; the game drops a failed event and goes on.
    virtual void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void setUserProperty(std::string_view name, std::string_view value) = 0;
};

}  // namespace beatfall
