// The settings and the calibration as a player sees them, in the SDL window: pictures to look at, and a few of
// their colours checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/AutoPlayer.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "play/rules/PauseFlow.h"
#include "screens/PlayScreenLayout.h"
#include "screens/SettingsScreenLayout.h"
#include "settings/CalibrationPanelScript.h"
#include "settings/SettingsPanelScript.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

// Runs a function once, when the screen is up and `after` seconds of it have passed.
class OnceShown : public Component {
public:
    OnceShown(std::string screen, double after, std::function<void(Scene&)> then)
        : screen_(std::move(screen)), after_(after), then_(std::move(then)) {}
    void update() override {
        Scene* current = engine().screens().current();
        if (done_ || current == nullptr || current->name() != screen_) return;
        waited_ += engine().time().deltaTime();
        if (waited_ < after_) return;
        done_ = true;
        then_(*current);
    }

private:
    std::string screen_;
    double after_;
    std::function<void(Scene&)> then_;
    double waited_ = 0;
    bool done_ = false;
};

// A player tapping 40 ms after each click they hear (the track's clock comes round at each bar).
class LateTapper : public Component {
public:
    explicit LateTapper(CalibrationPanelScript& calibration) : calibration_(calibration) {}
    void update() override {
        const AudioSource* clicks = calibration_.clickTrack();
        if (clicks == nullptr) return;
        const double phase = std::fmod(clicks->time(), 0.5);
        if (previous_ < 0.040 && phase >= 0.040) calibration_.tapAt(engine().input().now());
        previous_ = phase;
    }

private:
    CalibrationPanelScript& calibration_;
    double previous_ = 1;
};

std::filesystem::path shoot(const TempDir& folder, const char* name, double at, std::function<void(Scene&)> prepare,
                            const std::string& screen = SettingsScreenLayout::kScreenName, double after = 0) {
    EngineOptions options;
    options.paths.dataDir = folder / "data";
    options.paths.assetsDir = Paths::defaultAssetsDir();
    Engine engine(options);
    EngineBindings bindings(engine);
    SettingsScreenLayout::registerWith(engine);
    if (screen == PlayScreenLayout::kScreenName) {
        MusicItem level;
        for (int moment = 3000; moment <= 20000; moment += 500) level.beatList.push_back(moment);
        level.endTime = 21000;
        CameraScript::setMusicData(level, "", 30000, AutoPlayer::silentClipFor(level), false, Difficulty::medium());
        registerPlayScreen(engine);
    }
    engine.screens().persistent().world().addChild("prepare").addComponent<OnceShown>(screen, after,
                                                                                       std::move(prepare));
    engine.screens().load(screen);
    const std::filesystem::path file = folder / name;
    EXPECT_TRUE(shootEngine(engine, file, at));
    return file;
}

SettingsPanelScript& settingsOf(Scene& scene) {
    return *scene.canvas().find("Settings")->getComponent<SettingsPanelScript>();
}

TEST(SettingsScreenshot, TheSettingsWithAKeyBeingRebound) {
    TempDir folder;
    const auto shot = shoot(folder, "settings.png", 0.5, [](Scene& scene) {
        SettingsPanelScript& settings = settingsOf(scene);
        settings.changeOffset(40);
        settings.flip(SettingsPanelScript::Toggle::TimingBar);
        settings.startRebinding(5, 2);
        // The keyboard's focus ring, moved from the main button (back) round to the first in reading order.
        scene.engine().input().pressKey("Tab");
    });
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    // The back button, green, at the bottom of the panel (770 canvas units below the middle of a 540×960 window).
    EXPECT_TRUE(near(picture.at(picture.width() / 2 - 80, picture.height() / 2 + 770 / 2), {0, 200, 140}, 12));
    // The focus ring in gold round the offset's "+" (first in reading order: the top row, rightmost).
    int gold = 0;
    for (int y = 130; y < 190; ++y) {
        for (int x = 200; x < 290; ++x) gold += near(picture.at(x, y), {255, 205, 60}, 20) ? 1 : 0;
    }
    EXPECT_GT(gold, 60);
}

// The pause dialog with its settings button, and the settings over it.
TEST(SettingsScreenshot, ThePauseDialogLeadsToTheSettingsOverThePlay) {
    for (bool settingsOpen : {false, true}) {
        TempDir folder;
        const auto shot = shoot(
            folder, settingsOpen ? "pause-settings.png" : "pause.png", 5.0,
            [settingsOpen](Scene& scene) {
                PlayScreenLayout::cameraScriptOf(scene)->pauseFlow->onPauseRequested();
                if (settingsOpen) scene.canvas().find("settingsLayer/Settings")->getComponent<SettingsPanelScript>()->open();
            },
            PlayScreenLayout::kScreenName, 4.0);
        const Picture picture(shot);
        ASSERT_TRUE(picture.loaded());
        // The pause dialog's settings button (blue, 450 units below the middle) shows, or the settings' green back.
        const Rgb wanted = settingsOpen ? Rgb{0, 200, 140} : Rgb{0, 150, 255};
        const int y = picture.height() / 2 + (settingsOpen ? 770 : 450) / 2;
        EXPECT_TRUE(near(picture.at(picture.width() / 2 - 80, y), wanted, 14)) << settingsOpen;
    }
}

TEST(SettingsScreenshot, TheCalibrationWithItsSuggestion) {
    TempDir folder;
    const auto shot = shoot(folder, "calibration.png", 10.0, [](Scene& scene) {
        SettingsPanelScript& settings = settingsOf(scene);
        settings.openCalibration();
        scene.world().addChild("tapper").addComponent<LateTapper>(*settings.calibration);
    });
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded());
    // The apply button shows bright once there is a suggestion.
    EXPECT_TRUE(near(picture.at(picture.width() / 2 + 95 - 60, picture.height() / 2 + 460 / 2), {0, 200, 140}, 12));
}

}  // namespace
}  // namespace beatfall::testing
