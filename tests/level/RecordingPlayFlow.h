#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "play/rules/PlayAnalytics.h"
#include "screens/DefaultPlayFlowHandlers.h"

namespace beatfall {

class CameraScript;

namespace testing {

// The play screen's default hand-over, and the play's analytics, writing down everything the controller asks of
// them so that a test can check the hand-over. Boosters read as chosen when the test lists them.
class RecordingPlayFlow : public DefaultPlayFlowHandlers, public PlayAnalytics {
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

    // Binds this as every hand-over of the controller but the screen's start, which has passed by then.
    void takeHandOversOf(CameraScript& controller);

    void onPlayScreenStarted(bool isTutorial, Difficulty difficulty) override;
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

    std::vector<BoosterKind> selectedBoosters;
    Record record;
};

}  // namespace testing
}  // namespace beatfall
