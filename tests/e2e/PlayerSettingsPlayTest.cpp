// The player's settings in the game: reached from the menu and from the paused play with the keyboard alone,
// applied at once, and a rebound key playing its lane.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/AutoPlayer.h"
#include "engine/Node.h"
#include "engine/audio/Mixer.h"
#include "engine/sdl/SdlKeyboardFingers.h"
#include "game/EnginePlayerSettings.h"
#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"
#include "level/SizeUtils.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/SettingsScreenLayout.h"
#include "settings/SettingsPanelScript.h"
#include "support/ScreenHarness.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

MusicItem steadyLevel() {
    MusicItem level;
    level.id = 5;
    for (int moment = 3000; moment <= 20000; moment += 500) level.beatList.push_back(moment);
    level.endTime = 21000;
    return level;
}

void openPlay(testing::ScreenHarness& harness) {
    const MusicItem level = steadyLevel();
    CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), false, Difficulty::easy());
    registerPlayScreen(harness.engine());
    harness.loadScreen(PlayScreenLayout::kScreenName);
}

SettingsPanelScript& settingsIn(Scene& scene) {
    Node* root = scene.canvas().find("Settings");
    if (root == nullptr) root = scene.canvas().find("settingsLayer/Settings");
    return *root->getComponent<SettingsPanelScript>();
}

// The menu's settings button, the settings' own keys, and back to the menu: all from the keyboard.
TEST(PlayerSettingsPlayTest, TheMenuLeadsToTheSettingsAndBackByKeyboard) {
    testing::ScreenHarness harness;
    FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the home page
    MenuScreenLayout::registerWith(harness.engine());
    harness.loadScreen(MenuScreenLayout::kScreenName);
    harness.runFor(0.1);
    const Node& settingsButton = *harness.scene().canvas().find("Home/MainPage/RoundButtons/Settings/Button");
    // Tab walks the page's buttons in reading order, as far as the settings button.
    for (int press = 0; press < 20 && harness.engine().focusedButton() != &settingsButton; ++press) {
        harness.pressKeys({"Tab"});
    }
    ASSERT_EQ(harness.engine().focusedButton(), &settingsButton) << "the keyboard reaches the settings button";
    harness.pressKeys({"Return"});
    harness.runFor(0.5);
    ASSERT_EQ(harness.scene().name(), SettingsScreenLayout::kScreenName);
    SettingsPanelScript& settings = settingsIn(harness.scene());
    EXPECT_TRUE(settings.isOpen());
    harness.pressBack();
    harness.runFor(0.5);
    EXPECT_EQ(harness.scene().name(), MenuScreenLayout::kScreenName) << "back leaves the settings for the menu";
}

// Over the paused play: the pause dialog's settings button, a change applied at once to the mixer, a key rebound
// by pressing it, back to the pause dialog, and the rebound key then holds its lane.
TEST(PlayerSettingsPlayTest, ARebindingOverThePausedPlayPlaysItsLane) {
    testing::ScreenHarness harness;
    openPlay(harness);
    harness.runFor(4.0);
    harness.pressBack();  // pauses
    CameraScript& camera = *PlayScreenLayout::cameraScriptOf(harness.scene());
    ASSERT_TRUE(camera.isHalted());
    harness.pressKeys({"Shift+Tab"});  // from resume, the main button, back round to the last: the settings
    harness.pressKeys({"Return"});
    SettingsPanelScript& settings = settingsIn(harness.scene());
    ASSERT_TRUE(settings.isOpen());

    settings.changeMusicVolume(-30);
    EXPECT_DOUBLE_EQ(harness.engine().mixer().groupVolume(SoundGroup::Music), 0.7) << "applied at once";
    settings.startRebinding(4, 0);
    harness.pressKeys({"Q"});
    EXPECT_FALSE(settings.isRebinding());
    harness.pressBack();
    harness.backend().step();
    EXPECT_FALSE(settings.isOpen());
    EXPECT_TRUE(camera.isHalted()) << "the pause dialog is still there";

    // The play's keys are bound again, the new one on the leftmost lane (lane 4 from the right).
    const std::vector<KeyPointBinding>& keys = harness.engine().keyPoints().bindings();
    ASSERT_EQ(keys.size(), 4U);
    EXPECT_EQ(keys[0].key, "Q");
    EXPECT_EQ(keys[0].worldPosition, SizeUtils::getBottomButtonCenter(4));
    harness.pressKeys({"Return"});  // resume, the main button
    harness.runFor(4.0);
    ASSERT_FALSE(camera.isHalted());

    // The keyboard as the window has it: Q held is a finger on lane 4's button.
    SdlKeyboardFingers keyboard;
    std::vector<Vec2> screen;
    for (const KeyPointBinding& key : keys) screen.push_back(harness.screenOfWorld(key.worldPosition));
    keyboard.setBindings(keys, screen, harness.engine().input());
    ASSERT_TRUE(keyboard.keyDown(SDL_SCANCODE_Q, false, harness.engine().input()));
    harness.backend().step();
    harness.backend().step();
    auto* lane4 = harness.scene().world().find("Buttons/Button4")->getComponent<BottomButttonScript>();
    auto* lane3 = harness.scene().world().find("Buttons/Button3")->getComponent<BottomButttonScript>();
    EXPECT_TRUE(lane4->isPressing);
    EXPECT_FALSE(lane3->isPressing);
    keyboard.keyUp(SDL_SCANCODE_Q, harness.engine().input());
}

}  // namespace
}  // namespace beatfall
