#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "economy/rules/EconomyAnalytics.h"

namespace beatfall::testing {

// Writes each report as one line ("earn Heart 5", "spend Coin 40 ResuemInError", "event currency_coin earn=20"),
// so a test can compare what analytics heard with a list. Throws on every report when told to.
class RecordingAnalytics : public EconomyAnalytics {
public:
    std::vector<std::string> lines;
    bool failing = false;

    void earnVirtualCurrency(std::string_view currency, std::int64_t value) override {
        add("earn " + std::string(currency) + " " + std::to_string(value));
    }
    void spendVirtualCurrency(std::string_view currency, std::int64_t value, std::string_view item) override {
        add("spend " + std::string(currency) + " " + std::to_string(value) + " " + std::string(item));
    }
    void logEvent(std::string_view name) override { add("event " + std::string(name)); }
    void logEvent(std::string_view name, std::string_view parameter, std::int64_t value) override {
        add("event " + std::string(name) + " " + std::string(parameter) + "=" + std::to_string(value));
    }

private:
    void add(std::string line) {
        if (failing) throw std::runtime_error("analytics client is down");
        lines.push_back(std::move(line));
    }
};

}  // namespace beatfall::testing
