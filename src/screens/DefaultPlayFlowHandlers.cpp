#include "screens/DefaultPlayFlowHandlers.h"

#include "ads/MyAdLoader.h"
#include "menumusic/IntroAudioScript.h"
#include "play/rules/PlayControl.h"
#include "screens/ScreenRoutes.h"

namespace beatfall {

void DefaultPlayFlowHandlers::onPlayScreenStarted(bool isTutorial, Difficulty) {
    // The play's own song is the only music under a play.
    if (IntroAudioScript* music = IntroAudioScript::Instance()) music->StopMusic();
    // The ads the menu shows after the play (and its pages' fresh ones) load while the song plays.
    if (MyAdLoader* ads = MyAdLoader::Instance(); ads != nullptr && !isTutorial) ads->loadMusicOpenAds();
}

void DefaultPlayFlowHandlers::onPauseRequested() {
    // The pause button is ignored while the play already stands or between steps.
    if (play == nullptr || !play->mayPause()) return;
    play->pause();
    play->logRecordedHits();
}

void DefaultPlayFlowHandlers::loadMenu() { ScreenRoutes(engine()).openMenu(); }

}  // namespace beatfall
