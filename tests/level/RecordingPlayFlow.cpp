/*
 * Writes calls from the play controller into `record` for a test to read. The play start, pause
 * request and menu load are counted first and then passed on to the default handlers, so the
 * screen still reacts. Failures, analytics events and coin spends stop at the record.
 */
#include "RecordingPlayFlow.h"

#include <algorithm>

#include "level/CameraScript.h"

namespace beatfall::testing {

// The controller is handed `this` and nothing here unbinds it, so this object has to outlive the
// controller's use of it.
void RecordingPlayFlow::takeHandOversOf(CameraScript& controller) {
    play = &controller;
    controller.pauseFlow = this;
    controller.failureFlow = this;
    controller.endOfPlayFlow = this;
    controller.boosterFlow = this;
    controller.heartPanelFlow = this;
    controller.analytics = this;
}

void RecordingPlayFlow::onPlayScreenStarted(bool isTutorial, Difficulty difficulty) {
    ++record.screenStarts;
    DefaultPlayFlowHandlers::onPlayScreenStarted(isTutorial, difficulty);
}

void RecordingPlayFlow::onPauseRequested() {
    ++record.pauseRequests;
    DefaultPlayFlowHandlers::onPauseRequested();
}

void RecordingPlayFlow::loadMenu() {
    ++record.menuLoads;
    DefaultPlayFlowHandlers::loadMenu();
}

void RecordingPlayFlow::showFailure(float delay, std::int32_t resumePrice) {
    record.failures.push_back({delay, resumePrice});
}

// With an empty list no booster reads as selected.
bool RecordingPlayFlow::isBoosterSelected(BoosterKind kind) {
    return std::find(selectedBoosters.begin(), selectedBoosters.end(), kind) != selectedBoosters.end();
}

void RecordingPlayFlow::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    record.events.push_back({std::string(name), std::string(parameter), std::string(value)});
}

void RecordingPlayFlow::spendCoins(std::int64_t price, std::string_view itemName) {
    record.coinSpends.push_back({price, std::string(itemName)});
}

}  // namespace beatfall::testing
