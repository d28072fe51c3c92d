/*
 * Checks the measures of the play field against numbers worked out by hand: button widths, lane
 * centres, the lane found at a position, and the dividers and line drawn around the buttons.
 * SizeUtils computes them from the camera it was given and the difficulty in the static play
 * request, so both must be set before a measure is read. The first tests call SizeUtils directly,
 * and the decoration tests load a small screen and read where the nodes ended up. Buttons and
 * dividers count from the right, but the lists of centres run from left to right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "level/CameraScript.h"
#include "level/DividerScript.h"
#include "level/SizeUtils.h"
#include "level/VerticalLineScript.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

constexpr float kTolerance = 1e-5F;

class PlayFieldGeometryTest : public ::testing::Test {
protected:
    // The view is 10 units high, so its width follows from the screen's shape: 10 * 1080 / 1920 =
    // 5.625.
    void SetUp() override {
        SizeUtils::useCamera(harness.engine().camera());  // 1080×1920: W = 5.625, H = 10
    }

    testing::ScreenHarness harness;
};

struct LaneCase {
    int difficulty;
    float buttonWidth;
    // Distance from one lane centre to the next: the button width plus one divider of 0.03, such
    // as 1.38375 + 0.03 = 1.41375.
    float pitch;
    std::vector<float> centers;  // left to right
};

// Buttons share what the dividers leave of the width. Four lanes have three dividers, so (5.625 -
// 0.09) / 4 = 1.38375, and the rightmost centre lies half a button in from the edge: 2.8125 -
// 0.691875 = 2.120625.
const std::vector<LaneCase> kLaneCases{
    {1, 1.38375F, 1.41375F, {-2.120625F, -0.706875F, 0.706875F, 2.120625F}},
    {2, 0.9125F, 0.9425F, {-2.35625F, -1.41375F, -0.47125F, 0.47125F, 1.41375F, 2.35625F}},
    {3, 1.101F, 1.131F, {-2.262F, -1.131F, 0.0F, 1.131F, 2.262F}},
};

TEST_F(PlayFieldGeometryTest, LaneButtonsAndCentresOnANineBySixteenScreen) {
    EXPECT_NEAR(SizeUtils::getScreenSizeInSpace().x, 5.625F, kTolerance);
    EXPECT_NEAR(SizeUtils::getScreenSizeInSpace().y, 10.0F, kTolerance);
    EXPECT_NEAR(SizeUtils::getVerticalLineY(), -2.0F, kTolerance);
    for (const LaneCase& lane : kLaneCases) {
        SCOPED_TRACE(lane.difficulty);
        CameraScript::setPlayRequest({.difficulty = Difficulty(lane.difficulty)});
        const Vec2 button = SizeUtils::getBottomBottonSize();
        EXPECT_NEAR(button.x, lane.buttonWidth, kTolerance);
        EXPECT_EQ(button.y, 4.0F);
        EXPECT_NEAR(SizeUtils::getLanePitch(), lane.pitch, kTolerance);

        const std::vector<float> centers = SizeUtils::getLaneCenters();
        // Stops the test on a wrong count, because the loop below uses the same index in both
        // lists.
        ASSERT_EQ(centers.size(), lane.centers.size());
        const int laneCount = static_cast<int>(centers.size());
        for (int n = 1; n <= laneCount; ++n) {
            // Turns a button number from the right into an index from the left: of four lanes,
            // button 1 is index 3 and button 4 is index 0.
            const auto index = static_cast<std::size_t>(laneCount - n);
            EXPECT_NEAR(centers[index], lane.centers[index], kTolerance);
            const Vec2 buttonCenter = SizeUtils::getBottomButtonCenter(n);
            EXPECT_NEAR(buttonCenter.x, centers[index], kTolerance) << "button " << n << " sits on its lane";
            EXPECT_NEAR(buttonCenter.y, -3.0F, kTolerance);
        }
    }
}

TEST_F(PlayFieldGeometryTest, ButtonsFillAnyScreenEdgeToEdge) {
    harness.engine().setScreenSize(1080, 2340);
    // The camera is handed over again after the screen changes size, before any measure is read.
    SizeUtils::useCamera(harness.engine().camera());
    // About 4.615 units, so the outer edges of the row must lie at about 2.308 and -2.308.
    const float width = 10.0F * 1080.0F / 2340.0F;
    for (int difficulty : {1, 2, 3}) {
        CameraScript::setPlayRequest({.difficulty = Difficulty(difficulty)});
        const float half = SizeUtils::getBottomBottonSize().x / 2.0F;
        const int laneCount = SizeUtils::getLaneCount();
        EXPECT_NEAR(SizeUtils::getBottomButtonCenter(1).x + half, width / 2.0F, kTolerance);
        EXPECT_NEAR(SizeUtils::getBottomButtonCenter(laneCount).x - half, -width / 2.0F, kTolerance);
        EXPECT_NEAR(SizeUtils::getBottomButtonCenter(1).x - half - (SizeUtils::getBottomButtonCenter(2).x + half),
                    0.03F, kTolerance)
            << "neighbouring buttons are one divider apart";
    }
}

// A lane owns its left edge but not its right one, and 0 stands for no lane.
TEST_F(PlayFieldGeometryTest, LaneNumberOfAPositionFromTheRight) {
    for (const LaneCase& lane : kLaneCases) {
        SCOPED_TRACE(lane.difficulty);
        CameraScript::setPlayRequest({.difficulty = Difficulty(lane.difficulty)});
        const std::vector<float> centers = SizeUtils::getLaneCenters();
        const float half = SizeUtils::getBottomBottonSize().x / 2.0F;
        const int laneCount = static_cast<int>(centers.size());
        for (int i = 0; i < laneCount; ++i) {
            const float center = centers[static_cast<std::size_t>(i)];
            EXPECT_EQ(SizeUtils::getColumnNumFromRight(center, centers), laneCount - i);
            EXPECT_EQ(SizeUtils::getColumnNumFromRight(center - half, centers), laneCount - i) << "left edge belongs";
            EXPECT_EQ(SizeUtils::getColumnNumFromRight(center + half, centers), 0) << "right edge is the gap's";
            // Half of the 0.03 divider beyond the edge, which is the middle of the gap; for the
            // rightmost lane it is already outside the field.
            EXPECT_EQ(SizeUtils::getColumnNumFromRight(center + half + 0.015F, centers), 0) << "inside the gap";
        }
        // The field ends at 2.8125 on either side, so 3 lies just beyond it.
        EXPECT_EQ(SizeUtils::getColumnNumFromRight(3.0F, centers), 0) << "right of the field";
        EXPECT_EQ(SizeUtils::getColumnNumFromRight(-3.0F, centers), 0) << "left of the field";
    }
    CameraScript::setPlayRequest({.difficulty = Difficulty(3)});
    const std::vector<float> hardCenters = SizeUtils::getLaneCenters();
    // The centres still come from difficulty 3, where x = 0 is the middle of lane 3. The 0
    // therefore comes from the unknown difficulty and not from the position.
    CameraScript::setPlayRequest({.difficulty = Difficulty(7)});
    EXPECT_EQ(SizeUtils::getColumnNumFromRight(0.0F, hardCenters), 0) << "an unknown difficulty has no lanes";
}

// The play field's decoration: five dividers (n = 1 … 5 from the right) and the line across the buttons.
class PlayFieldDecorationTest : public PlayFieldGeometryTest {
protected:
    // Sets the difficulty before loading, then runs two frames in which the dividers place
    // themselves and the surplus ones disappear. Each call replaces the scene, so node pointers
    // from an earlier call are no longer valid.
    void loadField(int difficulty) {
        CameraScript::setPlayRequest({.difficulty = Difficulty(difficulty)});
        harness.engine().screens().registerScreen(
            "main", ScreenDefinition{{}, [this](Scene& scene) {
                                         Node& field = scene.world().addChild("field");
                                         // The shifted parent makes local and world positions
                                         // differ, so a divider that set only its local position
                                         // would fail the checks.
                                         field.position = {0.5F, -0.25F};  // the layout may nest them anywhere
                                         for (int n = 1; n <= 5; ++n)
                                             field.addChild("divider").addComponent<DividerScript>(n);
                                         line = &scene.world().addChild("line");
                                         line->addComponent<VerticalLineScript>();
                                     }});
        harness.loadScreen("main");
        harness.runFor(2.0 / 60);
    }

    // Lists the dividers still under the field node, so call it after loadField has run its
    // frames.
    std::vector<const Node*> dividers() {
        std::vector<const Node*> found;
        for (const auto& child : harness.scene().world().find("field")->children()) found.push_back(child.get());
        return found;
    }

    Node* line = nullptr;
};

TEST_F(PlayFieldDecorationTest, DifficultiesKeepTheDividersBetweenTheirButtons) {
    // One divider fewer than there are lanes: 4, 6 and 5 lanes keep 3, 5 and 4.
    const std::vector<std::pair<int, std::size_t>> kept{{1, 3}, {2, 5}, {3, 4}};
    for (const auto& [difficulty, count] : kept) {
        SCOPED_TRACE(difficulty);
        loadField(difficulty);
        const auto remaining = dividers();
        ASSERT_EQ(remaining.size(), count);
        const float half = SizeUtils::getBottomBottonSize().x / 2.0F;
        for (const Node* divider : remaining) {
            const int n = divider->getComponent<DividerScript>()->positionNumberFromRight;
            // Midway between the left edge of button n and the right edge of its left neighbour.
            // For n = 1 with four lanes that is (1.42875 + 1.39875) / 2 = 1.41375.
            const float gapMiddle =
                (SizeUtils::getBottomButtonCenter(n).x - half + SizeUtils::getBottomButtonCenter(n + 1).x + half) / 2;
            EXPECT_NEAR(divider->worldPosition().x, gapMiddle, kTolerance) << "divider " << n;
            // A divider reaches from the buttons' top at -1 to the screen's top at 5, which puts
            // its middle at 2 and makes it 6 long.
            EXPECT_NEAR(divider->worldPosition().y, 2.0F, kTolerance);
            EXPECT_NEAR(divider->scale.x, 0.03F, kTolerance);
            EXPECT_NEAR(divider->scale.y, 6.0F, kTolerance) << "from the buttons' top edge to the screen's top";
        }
    }
}

TEST_F(PlayFieldDecorationTest, TheLineRunsAcrossTheScreenOneUnitBelowTheButtonTops) {
    loadField(1);
    EXPECT_NEAR(line->worldPosition().x, 0.0F, kTolerance);
    // The buttons' tops are at -3 + 4 / 2 = -1, and one unit below that is -2.
    EXPECT_NEAR(line->worldPosition().y, -2.0F, kTolerance);
    EXPECT_NEAR(line->scale.x, 5.625F, kTolerance);
    EXPECT_NEAR(line->scale.y, 0.03F, kTolerance);
}

}  // namespace
}  // namespace beatfall
