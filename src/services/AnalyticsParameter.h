#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace beatfall {

// An analytics value as the clients take it: text, a 64-bit integer or a double.
using AnalyticsValue = std::variant<std::string, std::int64_t, double>;

// One named parameter of an event for the primary client; events keep their parameters in the order given.
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsParameter&) const = default;
};

// The secondary client's parameters: from name to value.
using AnalyticsValueMap = std::map<std::string, AnalyticsValue, std::less<>>;

}  // namespace beatfall
