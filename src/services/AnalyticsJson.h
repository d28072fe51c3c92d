#pragma once

#include <nlohmann/json.hpp>

#include "services/AnalyticsParameter.h"

namespace beatfall {

// An analytics value as JSON: text, a 64-bit integer or a double.
inline nlohmann::ordered_json toJson(const AnalyticsValue& value) {
    return std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, value);
}

}  // namespace beatfall
