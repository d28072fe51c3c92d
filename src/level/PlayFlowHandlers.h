#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace beatfall {

// The three boosters a player may take into a play.
enum class BoosterKind { Fast, Shield, Error };

// What the play controller hands to the parts around the play: the pause, failure and results dialogs, the heart
// dialog, the booster panel, the wallet and analytics. The controller decides when; these decide how it looks.
// The play screen installs a default that does only what belongs to the play itself; the dialogs replace it.
class PlayFlowHandlers {
public:
    virtual ~PlayFlowHandlers() = default;

    // Screen start: stop the menu music, preload ads outside the tutorial, hide the booster panel in the
    // tutorial and the fast booster outside easy.
    virtual void onPlayScreenStarted(bool isTutorial, std::int32_t dificaulty) = 0;

    // Back key, in the controller's order: the heart dialog's add panels first, then pause, then the results.
    virtual bool isHeartAddPanelShown() = 0;
    virtual void closeHeartAddPanels() = 0;
    virtual bool isPauseDialogShown() = 0;
    virtual bool isEndDialogShown() = 0;
    // The pause button's work: show the pause dialog and halt the play.
    virtual void onPauseRequested() = 0;
    // Resuming from the pause dialog: hide it, the dialogs layer and the heart dialog.
    virtual void hidePauseDialog() = 0;
    virtual void loadMenu() = 0;

    // The failure dialog's message, written at every step start.
    virtual void setFailureText(const std::string& text) = 0;
    // The play has failed and is halted: show the failure dialog (its buttons after `delay` seconds) with the
    // resume price, the dialogs layer and the heart dialog.
    virtual void showFailure(float delay, std::int32_t resumePrice) = 0;
    // The end-game action: the results dialog (or the menu when nothing was earned).
    virtual void onEndGame() = 0;

    // Boosters: whether the toggle reads as chosen, take one from the wallet, hide the panel for good.
    virtual bool isBoosterSelected(BoosterKind kind) = 0;
    virtual void spendBooster(BoosterKind kind) = 0;
    virtual void hideBoosterPanel() = 0;
    // Fast play's visuals (boosterBg, boosterRing).
    virtual void showFastPlayVisuals(bool shown) = 0;
    // The shield's countdown text, and the end of its effect.
    virtual void showShieldSeconds(int seconds) = 0;
    virtual void removeShieldEffect() = 0;

    // An analytics event with one parameter; may throw, the controller logs and drops the failure.
    virtual void logEvent(std::string_view name, std::string_view parameter, std::string_view value) = 0;
};

}  // namespace beatfall
