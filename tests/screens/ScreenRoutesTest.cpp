/*
 * Checks that opening the play screen hands the whole request to the play controller first, and
 * that opening the menu copes with a menu that is not registered. The fixture registers bare
 * screens and loads a start screen; its "main" builder copies the controller's class-wide state
 * into `seen` at the moment the screen is built. The parameterised test seeds that state with
 * stale values, opens a play and compares the copy with the request. The menu test tries the same
 * route before and after the menu is registered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/CameraScript.h"
#include "screens/ScreenRoutes.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// What the play screen found in the controller's class-wide state when it was built.
struct SeenByThePlayScreen {
    std::int32_t levelId;
    std::string leaderboardId;
    std::int64_t msl;
    std::shared_ptr<const AudioClip> clip;
    bool isTutorial;
    std::int32_t difficulty;
};

// A start screen, a stand-in play screen that writes down what it was handed, and a menu only where asked for.
class ScreenRoutesTest : public ::testing::Test {
protected:
    void open(bool withMenu) {
        auto& screens = harness.engine().screens();
        screens.registerScreen("start", ScreenDefinition{{}, [](Scene&) {}});
        // This builder runs when the screen is built, so a value set only afterwards would be
        // missing from the copy.
        screens.registerScreen("main", ScreenDefinition{{}, [this](Scene&) {
                                                            seen = SeenByThePlayScreen{
                                                                CameraScript::getCurrentMusicItem().id,
                                                                CameraScript::getCurrentLeaderboardId(),
                                                                CameraScript::getMsl(),
                                                                CameraScript::getCurrentAudioClip(),
                                                                CameraScript::getIsTutorial(),
                                                                CameraScript::currentPlay().difficulty.number()};
                                                        }});
        if (withMenu) screens.registerScreen("menu", ScreenDefinition{{}, [](Scene&) {}});
        harness.loadScreen("start");
    }
    // False means the screen did not come up within the limit, so a check that expects false runs
    // the whole limit.
    bool reaches(const std::string& screen) {
        return harness.runUntil([&] { return harness.scene().name() == screen; }, 2);
    }

    testing::ScreenHarness harness;
    // Empty until "main" has been built, which tells a screen that never ran its builder from one
    // that saw default values.
    std::optional<SeenByThePlayScreen> seen;
};

// The name becomes part of the generated test's name, so it may hold only letters and digits.
struct PlayCase {
    const char* name;
    std::int32_t levelId;
    const char* leaderboardId;
    std::int64_t msl;
    bool withClip;
    bool isTutorial;
    std::int32_t difficulty;
};

class ScreenRoutesOpenPlay : public ScreenRoutesTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(ScreenRoutesOpenPlay, HandsTheRequestToThePlayControllerBeforeThePlayScreenIsBuilt) {
    const PlayCase& wanted = GetParam();
    open(false);
    // What an earlier play left behind must not show through.
    CameraScript::setMusicData(MusicItem{}, "stale", 1, nullptr, !wanted.isTutorial, Difficulty::medium());
    PlayRequest request;
    request.level.id = wanted.levelId;
    request.leaderboardId = wanted.leaderboardId;
    request.msl = wanted.msl;
    if (wanted.withClip) request.audioClip = std::make_shared<const AudioClip>("song", 1, 8000, std::vector<float>(80));
    // The stale state was seeded with the opposite flag, so both the true and the false case prove
    // that the flag was written.
    request.isTutorial = wanted.isTutorial;
    request.difficulty = Difficulty(wanted.difficulty);

    // The routes object is a temporary and is gone before the wait below, so the screen change
    // must not depend on it.
    ScreenRoutes(harness.engine()).openPlay(request);
    ASSERT_TRUE(reaches("main"));
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->levelId, wanted.levelId);
    EXPECT_EQ(seen->leaderboardId, wanted.leaderboardId);
    EXPECT_EQ(seen->msl, wanted.msl);
    // Compares shared pointers: the very same clip object must arrive, or null where the request
    // has none.
    EXPECT_EQ(seen->clip, request.audioClip);
    EXPECT_EQ(seen->isTutorial, wanted.isTutorial);
    EXPECT_EQ(seen->difficulty, wanted.difficulty);
}

INSTANTIATE_TEST_SUITE_P(Requests, ScreenRoutesOpenPlay,
                         ::testing::Values(PlayCase{"TutorialOnEasyWithoutSong", 1, "", 30000, false, true, 1},
                                           PlayCase{"RankedOnHard", 42, "board-42", 125000, true, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenRoutesTest, OpenMenuLoadsTheMenuWhereThereIsOneAndOtherwiseStaysAndSaysWhy) {
    open(false);
    testing::LogCapture log;
    ScreenRoutes(harness.engine()).openMenu();
    EXPECT_FALSE(reaches("menu"));
    EXPECT_EQ(harness.scene().name(), "start");
    EXPECT_TRUE(log.contains("the menu screen is not registered"));

    // Registering the menu on the running engine is enough for the same call to succeed, so the
    // earlier refusal leaves nothing behind that blocks it.
    harness.engine().screens().registerScreen("menu", ScreenDefinition{{}, [](Scene&) {}});
    ScreenRoutes(harness.engine()).openMenu();
    EXPECT_TRUE(reaches("menu"));
}

}  // namespace
}  // namespace beatfall
