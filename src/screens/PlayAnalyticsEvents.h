#pragma once

#include "engine/Component.h"
#include "play/rules/PlayAnalytics.h"

namespace beatfall {

// The play's analytics sent as the game's events: what the play screen and its dialogs report goes through
// AnalyticsHelper like every other sender's, coin spends through the one spend report (AnalyticsEvents::spendCoins).
class PlayAnalyticsEvents : public Component, public PlayAnalytics {
public:
    void logEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
    void spendCoins(std::int64_t price, std::string_view itemName) override;
};

}  // namespace beatfall
