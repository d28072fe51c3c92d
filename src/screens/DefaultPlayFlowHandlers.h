#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "play/rules/BoosterFlow.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/HeartPanelFlow.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlayScreenHooks.h"

namespace beatfall {

class PlayControl;

// The play screen's hand-over where no dialog, booster panel or wallet has taken one: it does only what belongs
// to the play itself (the menu music stops when the screen starts and, outside the tutorial, the ad loader's
// music-open ads load; a pause halts the play, no booster reads as chosen, the back key finds no panel, the back
// key over the results goes to the menu).
class DefaultPlayFlowHandlers : public Component,
                                public PlayScreenHooks,
                                public PauseFlow,
                                public FailureFlow,
                                public EndOfPlayFlow,
                                public BoosterFlow,
                                public HeartPanelFlow {
public:
    void onPlayScreenStarted(bool isTutorial, Difficulty difficulty) override;
    bool isHeartAddPanelShown() override { return false; }
    void closeHeartAddPanels() override {}
    bool isPauseDialogShown() override { return false; }
    bool isEndDialogShown() override { return false; }
    void onPauseRequested() override;
    void hidePauseDialog() override {}
    void loadMenu() override;
    void setFailureText(const std::string&) override {}
    void showFailure(float, std::int32_t) override {}
    void onEndGame() override {}
    bool isBoosterSelected(BoosterKind) override { return false; }
    void spendBooster(BoosterKind) override {}
    void hideBoosterPanel() override {}
    void showFastPlayVisuals(bool) override {}
    void showShieldSeconds(int) override {}
    void removeShieldEffect() override {}

    // The play a pause halts; bound by the layout.
    PlayControl* play = nullptr;
};

}  // namespace beatfall
