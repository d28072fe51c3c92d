#pragma once

#include <string_view>

namespace beatfall {

// The analytics events the play sends.
class PlayAnalytics {
public:
    virtual ~PlayAnalytics() = default;

    // An event with one parameter; may throw, the controller logs and drops the failure so that analytics never
    // stops a play.
    virtual void logEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
};

}  // namespace beatfall
