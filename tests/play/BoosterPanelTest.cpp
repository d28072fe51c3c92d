// The booster panel of the play screen on the headless harness, with the wallet in the harness's real store:
// choosing and un-choosing, spending once per play, the error booster's allowance, the shield's button, and a
// toggle with none in the wallet opening the store's boosters tab.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/AutoPlayer.h"
#include "economy/HeartDialogScript.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "game/PersianDigits.h"
#include "level/CameraScript.h"
#include "play/BoosterPanelScript.h"
#include "play/WalletBarScript.h"
#include "play/rules/PlaySession.h"
#include "screens/PlayScreenLayout.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// The only beat is 50 s in and the end 60 s in, far beyond the second or so these tests run, so no
// note or step end disturbs the panel.
MusicItem farLevel() {
    MusicItem level;
    level.id = 42;
    level.beatList = {50000};
    level.endTime = 60000;
    return level;
}

class BoosterPanel : public ::testing::Test {
protected:
    void open(std::int32_t difficulty, bool isTutorial = false) {
        CameraScript::setPlayRequest(PlayRequest{.level = farLevel(),
                                                 .msl = 30000,
                                                 .audioClip = AutoPlayer::silentClipFor(farLevel()),
                                                 .isTutorial = isTutorial,
                                                 .difficulty = Difficulty(difficulty)});
        registerPlayScreen(harness.engine());
        harness.loadScreen(PlayScreenLayout::kScreenName);
        camera = PlayScreenLayout::cameraScriptOf(harness.scene());
        harness.runFor(0.1);
    }
    Node& node(const std::string& path) {
        Node* found = harness.scene().canvas().find(path);
        if (found == nullptr) throw std::logic_error("no " + path + " on the play screen");
        return *found;
    }
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }
    void tap(const std::string& path) {
        harness.tap(harness.screenOfNode(node(path)));
        harness.runFor(0.05);
    }
    void fill(std::int32_t each) {
        HeartUtils::increaseFastBooster(each);
        HeartUtils::increaseShieldBooster(each);
        HeartUtils::increaseErrorBooster(each);
    }
    std::array<std::int32_t, 3> wallet() {
        return {HeartUtils::getFastBoosterCount(), HeartUtils::getShieldBoosterCount(),
                HeartUtils::getErrorBoosterCount()};
    }

    testing::ScreenHarness harness;
    CameraScript* camera = nullptr;
};

// Follows the wallet through choosing, the first press of play and a second press: 2, then 1, then
// still 1 of each kind.
TEST_F(BoosterPanel, ChosenBoostersAreSpentOnceAtTheFirstPressOfPlay) {
    fill(2);
    open(1);
    ASSERT_TRUE(shown("boostersBtnPanel"));
    // Labels show Persian digits; this is a two.
    EXPECT_EQ(node("fastBoosterCount").label->text, "۲");
    tap("fastBoosterUnSelected");
    tap("shieldBoosterUnSelected");
    tap("errorBoosterUnSelected");
    EXPECT_TRUE(shown("fastBoosterSelected"));
    EXPECT_TRUE(camera->isFastBoosterEnabled);
    EXPECT_TRUE(shown("inGameShiledBtn"));
    EXPECT_EQ(wallet(), (std::array<std::int32_t, 3>{2, 2, 2})) << "choosing spends nothing yet";
    // Calls the handler directly, so the press does not depend on where the button lies.
    camera->onPlayButtonClick();
    harness.runFor(0.1);
    EXPECT_EQ(wallet(), (std::array<std::int32_t, 3>{1, 1, 1}));
    EXPECT_FALSE(shown("boostersBtnPanel"));
    EXPECT_EQ(node("fastBoosterCount").label->text, "۱") << "the counts follow the wallet";
    camera->onPlayButtonClick();  // any later press (the final prompt's) takes nothing
    harness.runFor(0.1);
    EXPECT_EQ(wallet(), (std::array<std::int32_t, 3>{1, 1, 1}));
}

TEST_F(BoosterPanel, UnChoosingTheErrorBoosterTakesBackItsAllowanceAndSpendsNothing) {
    fill(1);
    open(1);
    // Read before the tap, so the test checks the change the booster makes and not the level's own
    // allowance.
    const std::int32_t allowed = camera->session().allowance().numOfNegetivesLimited();
    tap("errorBoosterUnSelected");
    EXPECT_EQ(camera->session().allowance().numOfNegetivesLimited(), allowed + 3);
    EXPECT_TRUE(shown("errordBoosterEffect"));
    // Together with the 0.05 s the tap already ran, this passes the effect's half second.
    harness.runFor(0.6);
    EXPECT_FALSE(shown("errordBoosterEffect")) << "the effect shows for half a second";
    tap("errorBoosterSelected");
    EXPECT_EQ(camera->session().allowance().numOfNegetivesLimited(), allowed);
    // With the booster un-chosen again, the press that would spend it leaves all three counts at
    // 1.
    camera->onPlayButtonClick();
    harness.runFor(0.1);
    EXPECT_EQ(wallet(), (std::array<std::int32_t, 3>{1, 1, 1}));
}

TEST_F(BoosterPanel, FastPlayIsOfferedOnlyOnEasyAndTheTutorialHasNoPanel) {
    fill(1);
    open(2);
    EXPECT_TRUE(shown("boostersBtnPanel"));
    // Both faces of the toggle are checked: hiding one alone could just mean that the other is
    // showing.
    EXPECT_FALSE(shown("fastBoosterUnSelected"));
    EXPECT_FALSE(shown("fastBoosterSelected"));
    EXPECT_TRUE(shown("shieldBoosterUnSelected"));
    // Difficulty 1 is the one that offers fast play, so here the panel can be missing only because
    // of the tutorial.
    open(1, true);
    EXPECT_FALSE(shown("boostersBtnPanel"));
}

TEST_F(BoosterPanel, AToggleWithNoneInTheWalletOpensTheStoresBoosterTab) {
    open(1);
    tap("shieldBoosterUnSelected");
    EXPECT_FALSE(shown("shieldBoosterSelected"));
    ASSERT_TRUE(shown("boosterMainPanel"));
    EXPECT_TRUE(shown("walletBar"));
    // Bought there, the panel's count follows and the toggle now chooses.
    HeartUtils::increaseCoin(100, false);
    tap("boosterMainPanel/item2/btn");
    EXPECT_EQ(HeartUtils::getShieldBoosterCount(), 5);
    EXPECT_EQ(node("shieldBoosterCount").label->text, "۵");
    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(shown("bacground")) << "the back key closes the store first";
    EXPECT_FALSE(camera->isHalted());
    tap("shieldBoosterUnSelected");
    EXPECT_TRUE(shown("shieldBoosterSelected"));
}

TEST_F(BoosterPanel, TheShieldButtonStartsTheShieldUnlessFastPlayRuns) {
    fill(1);
    // Difficulty 2 offers no fast play, so nothing holds the shield back in this case.
    open(2);
    tap("shieldBoosterUnSelected");
    camera->onPlayButtonClick();
    harness.runFor(0.1);
    ASSERT_TRUE(shown("inGameShiledBtn"));
    tap("inGameShiledBtn");
    EXPECT_TRUE(camera->isShieldBoosterEnabled);
    // Asks find directly, since node would throw for a button that has been removed and not just
    // hidden.
    EXPECT_EQ(harness.scene().canvas().find("inGameShiledBtn"), nullptr) << "the button goes for good";
    EXPECT_TRUE(shown("shieldBoosterEffect"));
}

// A shield started by its button before the play cannot be put back: it runs, so the press of play pays for it.
TEST_F(BoosterPanel, AShieldStartedBeforeThePlayStaysChosenAndIsPaidAtThePressOfPlay) {
    fill(1);
    open(2);
    tap("shieldBoosterUnSelected");
    tap("inGameShiledBtn");
    ASSERT_TRUE(camera->isShieldBoosterEnabled);
    tap("shieldBoosterSelected");
    EXPECT_TRUE(shown("shieldBoosterSelected")) << "a running shield stays chosen";
    camera->onPlayButtonClick();
    harness.runFor(0.1);
    EXPECT_EQ(HeartUtils::getShieldBoosterCount(), 0);
}

// The store a toggle opens halts the screen under it; its back gives the booster panel back as it was, without the
// wallet bar, so no "+" is left over the play to open the store while the song runs.
TEST_F(BoosterPanel, TheStoreFromAToggleHaltsTheScreenAndItsBackReturnsToTheBoosterPanel) {
    open(1);
    tap("shieldBoosterUnSelected");
    ASSERT_TRUE(shown("boosterMainPanel"));
    EXPECT_TRUE(camera->isHalted()) << "nothing runs under the store";
    tap("backItem");
    EXPECT_FALSE(shown("bacground"));
    EXPECT_FALSE(camera->isHalted());
    EXPECT_TRUE(shown("boostersBtnPanel"));
    EXPECT_FALSE(shown("walletBar"));
    EXPECT_FALSE(shown("pauseDialog")) << "before the play there is nothing to resume";
}

// Should anything open the store over a running play, the play pauses under it: the song clock stands while the
// store shows, and closing it leaves the pause dialog.
TEST_F(BoosterPanel, TheStoreOverARunningPlayPausesItWithThePauseDialogUnderIt) {
    open(1);
    camera->onPlayButtonClick();
    harness.runFor(0.5);
    ASSERT_TRUE(camera->audioSource->isPlaying());
    node("walletBar").getComponent<WalletBarScript>()->onCoinsCountClick();
    harness.runFor(0.05);
    ASSERT_TRUE(shown("coinsMainPanel"));
    const double songAt = camera->audioSource->time();
    harness.runFor(2);
    EXPECT_EQ(camera->audioSource->time(), songAt) << "the song stands under the store";
    tap("backItem");
    EXPECT_FALSE(shown("bacground"));
    EXPECT_TRUE(shown("pauseDialog"));
    EXPECT_TRUE(camera->isHalted());
}

// The failure dialog names the allowance in force: the error booster chosen after the step began counts.
TEST_F(BoosterPanel, TheFailureMessageNamesTheAllowanceWithTheErrorBooster) {
    fill(1);
    open(1);
    tap("errorBoosterUnSelected");
    camera->onPlayButtonClick();
    harness.runFor(0.1);
    for (int miss = 0; miss < 40 && !camera->isHalted(); ++miss) camera->createAndReleaseNegetiveScore(0, {0, -5});
    ASSERT_TRUE(shown("errorDialog"));
    EXPECT_EQ(node("textOfErrorDialog").label->text, PersianDigits::of("تا این مرحله فقط می تونستی 6 بار اشتباه کنی"));
}

}  // namespace
}  // namespace beatfall
