/*
 * Checks that a score label follows the play session it watches and that a count-up moves it to
 * its target frame by frame. The fixture registers a screen holding just that label and its
 * script, loads it, and then steps the backend by hand, recording the text after each step. Timing
 * is therefore judged by the number of recorded texts. Integer parsing is tested apart, without a
 * screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "game/PersianDigits.h"
#include "play/InGameTotalScoreScript.h"
#include "play/StringUtils.h"
#include "play/rules/PlaySession.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

class InGameTotalScoreTest : public ::testing::Test {
protected:
    InGameTotalScoreTest() {
        harness.engine().screens().registerScreen(
            "main", ScreenDefinition{{}, [this](Scene& scene) {
                                         Node& view = scene.canvas().addChild("score");
                                         view.label.emplace();
                                         view.label->text = "label from the layout";
                                         score = &view.addComponent<InGameTotalScoreScript>();
                                         score->scoreText = &view;
                                     }});
        harness.loadScreen("main");
    }

    Label& label() { return *score->scoreText->label; }
    // What the label shows, frame by frame, while a count-up runs.
    std::vector<std::string> countUp(std::int32_t increase, float duration) {
        score->startSequence(StringUtils::countTo(increase, duration, *score->scoreText));
        // Read before any frame is stepped, so the first entry is what starting the sequence alone
        // wrote; entry n is the text after n frames.
        std::vector<std::string> shown{label().text};
        // The cap of 1000 entries ends the loop if a count-up never finishes, so the test fails on
        // its numbers instead of hanging.
        while (score->runningSequences() > 0 && shown.size() < 1000) {
            harness.backend().step();
            shown.push_back(label().text);
        }
        return shown;
    }

    testing::ScreenHarness harness;
    // Set by the screen's builder during loadScreen and owned by its node, so it is usable only
    // while that screen is loaded.
    InGameTotalScoreScript* score = nullptr;
};

// The label shows what the session reports: every hit it pays and every error a booster absorbs.
TEST_F(InGameTotalScoreTest, ShowsTheSessionsScoreAsItChanges) {
    auto session = std::make_shared<PlaySession>(Difficulty::medium(), false);
    score->watch(session);
    EXPECT_EQ(label().text, PersianDigits::of(0));
    session->scoreHit(1, 1);
    EXPECT_EQ(label().text, PersianDigits::of(3));
    // The absorbed error adds 2 to the 3 already shown, giving 5.
    session->reportError(true);
    EXPECT_EQ(label().text, PersianDigits::of(5));
    EXPECT_EQ(score->scoreNum(), 5);
}

TEST_F(InGameTotalScoreTest, CountToRisesFromTheShownNumberToTheTarget) {
    label().text = "120";
    const std::vector<std::string> shown = countUp(30, 0.5F);
    EXPECT_EQ(shown.front(), "120") << "the first frame shows the start";
    EXPECT_EQ(shown.back(), "150");
    EXPECT_GE(shown.size(), 30U);
    EXPECT_LE(shown.size(), 33U) << "about half a second of 1/60 s frames";
    int previous = 120;
    for (const std::string& text : shown) {
        const int value = std::stoi(text);
        EXPECT_GE(value, previous);
        EXPECT_LE(value, 150);
        previous = value;
    }
    // Fifteen frames are a quarter of a second, half the duration: 120 + 30 / 2 = 135, with 134
    // allowed for a fraction cut off.
    const int middle = std::stoi(shown[15]);
    EXPECT_GE(middle, 134);
    EXPECT_LE(middle, 135);
}

TEST_F(InGameTotalScoreTest, CountToStartsFromZeroOnTextThatIsNoNumberAndJumpsWithoutDuration) {
    label().text = "امتیاز";
    EXPECT_EQ(countUp(40, 0.2F).back(), "40");
    label().text = "5";
    EXPECT_EQ(countUp(10, 0.0F).front(), "15") << "no duration: the target at once";
}

TEST(StringUtilsTest, ReadsWholeDecimalIntegersOnly) {
    // The whole text must be one integer, though spaces around it and a single sign are accepted.
    // 2147483647 is the largest 32-bit value; one more gives no result instead of wrapping.
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases{
        {"42", 42},
        {" 7 ", 7},
        {"+5", 5},
        {"-3", -3},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"++1", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(StringUtils::parseInt(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace beatfall
