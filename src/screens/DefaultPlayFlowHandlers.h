#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "play/rules/BoosterFlow.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/HeartPanelFlow.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlayAnalytics.h"
#include "play/rules/PlayScreenHooks.h"

namespace beatfall {

class PlayControl;

// The play screen's hand-over until the dialogs, boosters and wallet exist: it does only what belongs to the play
// itself (the menu music stops when the screen starts and, outside the tutorial, the ad loader's music-open ads
// load; a pause halts the play, no booster reads as chosen, the wallet spends nothing, the back key finds no panel,
// the back key over the results goes to the menu) and writes down everything it was asked, so the hand-over can be
// checked.
class DefaultPlayFlowHandlers : public Component,
                                public PlayScreenHooks,
                                public PauseFlow,
                                public FailureFlow,
                                public EndOfPlayFlow,
                                public BoosterFlow,
                                public HeartPanelFlow,
                                public PlayAnalytics {
public:
    struct Failure {
        float delay;
        std::int32_t resumePrice;
    };
    struct Event {
        std::string name;
        std::string parameter;
        std::string value;
    };
    struct CoinSpend {
        std::int64_t price;
        std::string itemName;
    };
    // Everything asked so far.
    struct Record {
        int screenStarts = 0;
        int pauseRequests = 0;
        int pauseDialogHides = 0;
        int menuLoads = 0;
        int endGames = 0;
        int boosterPanelHides = 0;
        int shieldEffectRemovals = 0;
        bool fastPlayVisualsShown = false;
        std::string failureText;
        std::vector<Failure> failures;
        std::vector<BoosterKind> spentBoosters;
        std::vector<int> shieldSeconds;
        std::vector<Event> events;
        std::vector<CoinSpend> coinSpends;
    };

    void onPlayScreenStarted(bool isTutorial, Difficulty difficulty) override;
    bool isHeartAddPanelShown() override { return false; }
    void closeHeartAddPanels() override {}
    bool isPauseDialogShown() override { return false; }
    bool isEndDialogShown() override { return false; }
    void onPauseRequested() override;
    void hidePauseDialog() override { ++record.pauseDialogHides; }
    void loadMenu() override;
    void setFailureText(const std::string& text) override { record.failureText = text; }
    void showFailure(float delay, std::int32_t resumePrice) override;
    void onEndGame() override { ++record.endGames; }
    bool isBoosterSelected(BoosterKind kind) override;
    void spendBooster(BoosterKind kind) override { record.spentBoosters.push_back(kind); }
    void hideBoosterPanel() override { ++record.boosterPanelHides; }
    void showFastPlayVisuals(bool shown) override { record.fastPlayVisualsShown = shown; }
    void showShieldSeconds(int seconds) override { record.shieldSeconds.push_back(seconds); }
    void removeShieldEffect() override { ++record.shieldEffectRemovals; }
    void logEvent(std::string_view name, std::string_view parameter, std::string_view value) override;
    void spendCoins(std::int64_t price, std::string_view itemName) override;

    // The play a pause halts; bound by the layout.
    PlayControl* play = nullptr;
    // Boosters that read as chosen; none by default (tests choose some to check the spending).
    std::vector<BoosterKind> selectedBoosters;
    Record record;
};

}  // namespace beatfall
