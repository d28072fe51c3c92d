#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "shell/MenuPageScript.h"

namespace beatfall {

// Runs the start-up screen, once a launch: starts the configuration fetch on the download helper and the app-open
// ads on the ad loader (when there is one), brings the stored data up to the current version, then opens the first
// screen behind the splash: the developer test level when its files are present, else the tutorial song straight in
// play until the menu has once been reached (with the starting hearts), else the menu. A test level that cannot be
// played is reported and start-up goes on as without it. Whatever fails on the way (the cache, a song's old files,
// the store) is logged and start-up goes on: it always opens a screen.
class TestLevelLoader;

class FirstSceneScript : public Component {
public:
    // Non-zero once the menu has been opened (the menu writes it).
    static constexpr const char* PREF_TUTORIAL = MenuPageScript::PREF_TUTORIAL;

    enum class FirstScreen { Pending, TestLevel, Tutorial, Menu };

    void start() override { startSequence(Begin()); }

    FirstScreen firstScreen() const { return firstScreen_; }
    // From 0 to 1 over the splash once the first screen is chosen, for the loading bar.
    float splashFraction() const;

    // What a first launch (or one before the menu was ever reached) stores before the tutorial: the starting
    // hearts, and now as the wheel's last turn so no free spin comes in the first day. Throws when the store
    // cannot take them.
    static void setFirstLaunchCounts();

    // The start-up analytics batch (the song count, the total score and the wallet's counts); an error is logged
    // and the rest of the batch is not sent.
    static void sendGeneralEvents();

private:
    Sequence Begin();
    Sequence startTutorial();
    void migrate();
    TestLevelLoader* openTestLevel();
    void chose(FirstScreen screen, double splashSeconds);

    FirstScreen firstScreen_ = FirstScreen::Pending;
    double chosenAt_ = 0;
    double splashSeconds_ = 0;
};

}  // namespace beatfall
