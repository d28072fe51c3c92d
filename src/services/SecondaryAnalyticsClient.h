#pragma once

#include <string_view>

#include "services/AnalyticsParameter.h"

namespace beatfall {

// The secondary analytics client: an event name with a map of parameters (empty for an event without any).
class SecondaryAnalyticsClient {
public:
    virtual ~SecondaryAnalyticsClient() = default;

    // May throw; the game drops a failed event and goes on.
    virtual void reportEvent(std::string_view name, const AnalyticsValueMap& parameters) = 0;
};

}  // namespace beatfall
