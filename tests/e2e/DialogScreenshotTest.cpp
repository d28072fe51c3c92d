// The play screen's pause and results dialogs as the player sees them: the play screen drawn by the SDL2 backend
// under SDL's offscreen driver, the dialogs opened the way the game opens them, written to PNG and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoPlayer.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/DBUtils.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/sdl/SdlBackend.h"
#include "game/EngineBindings.h"
#include "level/CameraScript.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"
#include "support/Screenshots.h"
#include "support/TempDir.h"

namespace beatfall::testing {
namespace {

constexpr std::int32_t kSongId = 64;
constexpr std::int64_t kMsl = 30000;
// Canvas colours of the dialogs' buttons.
constexpr Rgb kGo{0, 200, 140};
constexpr Rgb kCoin{255, 170, 0};
constexpr Rgb kVideo{0, 150, 255};
constexpr Rgb kLeave{120, 90, 200};

MusicItem song() {
    MusicItem level;
    level.id = kSongId;
    level.title = "ترانه";
    level.beatList = {40000};
    level.endTime = 50000;
    return level;
}

// Runs each action once, in the frame the engine's clock reaches its moment, on the play screen's controller.
class Moments : public Component {
public:
    using Action = std::function<void(CameraScript&)>;
    explicit Moments(std::vector<std::pair<double, Action>> actions) : actions_(std::move(actions)) {}
    void update() override {
        Scene* current = engine().screens().current();
        CameraScript* camera = current != nullptr ? PlayScreenLayout::cameraScriptOf(*current) : nullptr;
        if (camera == nullptr) return;
        std::erase_if(actions_, [&](std::pair<double, Action>& action) {
            if (engine().time().realTime() < action.first) return false;
            action.second(*camera);
            return true;
        });
    }

private:
    std::vector<std::pair<double, Action>> actions_;
};

// How many pixels of a box are near this colour.
int pixelsNear(const Picture& picture, Rgb color, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) count += near(picture.at(x, y), color, 12) ? 1 : 0;
    }
    return count;
}

int whitePixels(const Picture& picture, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Rgb seen = picture.at(x, y);
            count += seen.r + seen.g + seen.b > 690 ? 1 : 0;
        }
    }
    return count;
}

class DialogScreenshot : public ::testing::Test {
protected:
    DialogScreenshot() {
        EngineOptions options;
        options.paths.dataDir = folder / "data";
        options.paths.assetsDir = Paths::defaultAssetsDir();
        engine = std::make_unique<Engine>(options);
        bindings = std::make_unique<EngineBindings>(*engine);
    }

    Picture shoot(const std::string& name, const std::string& leaderboardId, double at,
                  std::vector<std::pair<double, Moments::Action>> actions) {
        CameraScript::setPlayRequest(PlayRequest{.level = song(),
                                                 .leaderboardId = leaderboardId,
                                                 .msl = kMsl,
                                                 .audioClip = AutoPlayer::silentClipFor(song()),
                                                 .difficulty = Difficulty::easy()});
        registerPlayScreen(*engine);
        engine->screens().persistent().world().addChild("Moments").addComponent<Moments>(std::move(actions));
        engine->screens().load(PlayScreenLayout::kScreenName);
        const std::filesystem::path file = folder / (name + ".png");
        EXPECT_TRUE(shootEngine(*engine, file, at));
        return Picture(file);
    }

    // A play under way with a score, then the results as the end button opens them.
    Picture shootResults(const std::string& name, const std::string& leaderboardId, double at) {
        return shoot(name, leaderboardId, at,
                     {{0.2, [](CameraScript& camera) { camera.onPlayButtonClick(); }},
                      {0.5, [](CameraScript& camera) {
                           camera.session().finishStep(1);
                           camera.session().score().increaseScore(320);
                           camera.endOfPlayFlow->onEndGame();
                       }}});
    }

    TempDir folder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<EngineBindings> bindings;
};

// The back key during a play: the pause dialog over the halted field with the play's score and the song's best,
// the error counter as the play shows it, and its buttons in the dialogs' colours (resume, restart, home, then the
// settings), the wallet bar above.
TEST_F(DialogScreenshot, ThePauseDialogShowsTheScoresAndItsButtons) {
    DBUtils::setMusicBest(kSongId, 4800, kMsl);
    const Picture picture = shoot("pause", "", 1.4,
                                  {{0.2, [](CameraScript& camera) { camera.onPlayButtonClick(); }},
                                   {0.6, [](CameraScript& camera) { camera.session().score().increaseScore(230); }},
                                   {0.9, [](CameraScript& camera) { camera.engine().input().pressBack(); }}});
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(pixelsNear(picture, kGo, 150, 470, 390, 510), 3000) << "the resume button";
    EXPECT_GT(pixelsNear(picture, kCoin, 150, 555, 390, 595), 3000) << "the restart button";
    EXPECT_GT(pixelsNear(picture, kLeave, 150, 640, 390, 680), 3000) << "the home button";
    EXPECT_GT(whitePixels(picture, 270, 345, 450, 385), 150) << "the play's score";
    EXPECT_GT(pixelsNear(picture, {255, 205, 60}, 90, 345, 270, 385), 150) << "the song's best, in gold";
    EXPECT_GT(pixelsNear(picture, {255, 64, 88}, 222, 218, 250, 246), 100)
        << "the error counter's mark under the title";
}

// The results after their count-up: the score counted to its end, the gift's button with the coins it holds,
// the leaderboard's button under it, and restart and home side by side.
TEST_F(DialogScreenshot, TheResultsAfterTheCountUpOfferTheGiftWithItsAmount) {
    const Picture picture = shootResults("results", "CgkI4ZqH8vYFEAIQAQ", 3.2);
    ASSERT_TRUE(picture.loaded());
    EXPECT_GT(whitePixels(picture, 150, 410, 390, 470), 400) << "the counted-up score";
    EXPECT_GT(pixelsNear(picture, kCoin, 150, 530, 390, 560), 2500) << "the gift's button";
    // Between the gift's coin and its caption.
    EXPECT_GT(whitePixels(picture, 180, 530, 222, 562), 40) << "the gift's amount on its button";
    EXPECT_GT(pixelsNear(picture, kVideo, 150, 620, 390, 645), 2500) << "the leaderboard's button";
    EXPECT_GT(pixelsNear(picture, kCoin, 290, 700, 410, 730), 2500) << "restart";
    EXPECT_GT(pixelsNear(picture, kLeave, 130, 700, 250, 730), 2500) << "home";
}

// Without a leaderboard its button is gone and the buttons below close up: no hole is left between the gift and
// restart and home.
TEST_F(DialogScreenshot, TheResultsWithoutALeaderboardLeaveNoGapBetweenTheButtons) {
    const Picture picture = shootResults("results-no-board", "", 3.2);
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(pixelsNear(picture, kVideo, 100, 560, 440, 720), 0) << "no leaderboard button";
    // The dialog is shorter by the row it lost: the gift 170 units above restart and home, as with a leaderboard.
    EXPECT_GT(pixelsNear(picture, kCoin, 150, 575, 390, 600), 2500) << "the gift's button";
    EXPECT_GT(pixelsNear(picture, kCoin, 290, 655, 410, 685), 2500) << "restart right under the gift";
    EXPECT_GT(pixelsNear(picture, kLeave, 130, 655, 250, 685), 2500) << "home right under the gift";
}

// The third failure's price, "-۱۶۰", ends before the coin beside it: the widest price runs into nothing.
TEST_F(DialogScreenshot, TheWidestResumePriceStandsApartFromItsCoin) {
    const Picture picture = shoot(
        "failure-160", "", 1.4,
        {{0.2, [](CameraScript& camera) { camera.onPlayButtonClick(); }}, {0.5, [](CameraScript& camera) {
                                                                               camera.pause();
                                                                               camera.failureFlow->showFailure(0, 160);
                                                                           }}});
    ASSERT_TRUE(picture.loaded());
    // The coins button's row: the coin's gold, and the price's white to its left.
    const int top = 470;
    const int bottom = 500;
    int coinLeft = picture.width();
    int coinRight = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 100; x < 300; ++x) {
            if (!near(picture.at(x, y), {255, 205, 60}, 10)) continue;
            coinLeft = std::min(coinLeft, x);
            coinRight = std::max(coinRight, x);
        }
    }
    ASSERT_LT(coinLeft, coinRight) << "the coin on the coins button";
    const int coinCentre = (coinLeft + coinRight) / 2;
    int priceRight = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 100; x < coinCentre; ++x) {
            const Rgb seen = picture.at(x, y);
            if (seen.r + seen.g + seen.b > 690) priceRight = std::max(priceRight, x);
        }
    }
    ASSERT_GT(priceRight, 100) << "the price left of the coin";
    EXPECT_LT(priceRight, coinLeft - 3) << "the price ends before the coin";
}

// A booster's info in the store over the play shows the booster's picture above its title and text.
TEST_F(DialogScreenshot, ABoostersInfoShowsItsPicture) {
    const Picture picture =
        shoot("booster-info", "", 1.2,
              {{0.5, [](CameraScript& camera) {
                    Node* info = camera.scene().canvas().find("boosterMainPanel/item3/info");
                    ASSERT_NE(info, nullptr);
                    camera.scene().canvas().find("store")->getComponent<HeartDialogScript>()->openBoosterTab();
                    info->button->onClick();
                }}});
    ASSERT_TRUE(picture.loaded());
    // The error booster's red plus, centred 250 units above the panel's middle.
    EXPECT_GT(pixelsNear(picture, {255, 64, 88}, 230, 320, 310, 390), 400) << "the booster's picture";
}

}  // namespace
}  // namespace beatfall::testing
