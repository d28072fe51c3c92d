#include "screens/DefaultPlayFlowHandlers.h"

#include <algorithm>

#include "ads/MyAdLoader.h"
#include "menumusic/IntroAudioScript.h"
#include "play/rules/PlayControl.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {

void DefaultPlayFlowHandlers::onPlayScreenStarted(bool isTutorial, Difficulty) {
    ++record.screenStarts;
    // The play's own song is the only music under a play.
    if (IntroAudioScript* music = IntroAudioScript::Instance()) music->StopMusic();
    // The ads the menu shows after the play (and its pages' fresh ones) load while the song plays.
    if (MyAdLoader* ads = MyAdLoader::Instance(); ads != nullptr && !isTutorial) ads->loadMusicOpenAds();
}

void DefaultPlayFlowHandlers::onPauseRequested() {
    ++record.pauseRequests;
    // The pause button is ignored while the play already stands or between steps.
    if (play == nullptr || !play->mayPause()) return;
    play->pause();
    play->logRecordedHits();
}

void DefaultPlayFlowHandlers::loadMenu() {
    ++record.menuLoads;
    ScreenRoutes(engine()).openMenu();
}

void DefaultPlayFlowHandlers::showFailure(float delay, std::int32_t resumePrice) {
    record.failures.push_back({delay, resumePrice});
}

bool DefaultPlayFlowHandlers::isBoosterSelected(BoosterKind kind) {
    return std::find(selectedBoosters.begin(), selectedBoosters.end(), kind) != selectedBoosters.end();
}

void DefaultPlayFlowHandlers::logEvent(std::string_view name, std::string_view parameter, std::string_view value) {
    record.events.push_back({std::string(name), std::string(parameter), std::string(value)});
}

void DefaultPlayFlowHandlers::spendCoins(std::int64_t price, std::string_view itemName) {
    record.coinSpends.push_back({price, std::string(itemName)});
}

}  // namespace beatfall
