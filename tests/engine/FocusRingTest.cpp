// The keyboard's focus ring: reading order, the nearest button by arrow, the main button of a dialog, and the
// ring in the engine pressing buttons of the topmost dialog only.
#include <gtest/gtest.h>

#include <vector>

#include "engine/FocusRing.h"

namespace beatfall {
namespace {

using Key = FocusRing::Key;

// A settings-like screen: two buttons on one row (right one first, as Persian reads), one below them, and a wide
// button at the bottom that is the main one.
const std::vector<FocusRing::Candidate> kButtons = {
    {1, {-200, 300}},      // top row, left
    {2, {200, 300}},       // top row, right
    {3, {-180, 100}},      // middle, nearly under the left one
    {4, {0, -400}, true},  // bottom, the main button
};

TEST(FocusRingTest, KeysMoveAndPressAsAPlayerExpects) {
    struct Case {
        const char* what;
        std::vector<Key> keys;  // all but the last move; the last one's answer is checked
        std::uint64_t focused;
        std::uint64_t pressed;
    };
    const Case cases[] = {
        {"Enter at once presses the main button", {Key::Press}, 4, 4},
        {"Tab goes round in reading order", {Key::Next, Key::Next, Key::Press}, 1, 1},
        {"reading order wraps", {Key::Next, Key::Next, Key::Next, Key::Next, Key::Press}, 4, 4},
        {"Shift+Tab goes back", {Key::Previous, Key::Press}, 3, 3},
        {"Up goes to the nearest button above", {Key::Up, Key::Press}, 3, 3},
        {"Up and Right", {Key::Up, Key::Up, Key::Right, Key::Press}, 2, 2},
        {"no button further that way: stays", {Key::Up, Key::Up, Key::Up, Key::Press}, 1, 1},
        {"a key the ring does not use", {Key::None}, 4, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        FocusRing ring;
        ring.setCandidates(0, kButtons);
        EXPECT_FALSE(ring.visible()) << "hidden until the keyboard is used";
        std::uint64_t pressed = 0;
        for (Key key : entry.keys) pressed = ring.handle(key);
        EXPECT_EQ(ring.focused(), entry.focused);
        EXPECT_EQ(pressed, entry.pressed);
    }
}

// A home-like page, drawn boxes and all: a wide button under the main one, a row of round buttons below it, and a
// tab bar at the bottom whose outer tabs reach past the row's ends.
TEST(FocusRingTest, ArrowsKeepToTheRowOrColumnTheyMoveAlong) {
    const std::vector<FocusRing::Candidate> page = {
        {1, {0, 150}, true, {400, 400}},                                             // the main button
        {2, {0, -205}, false, {640, 124}},                                           // wide, just below
        {3, {440, -590}, false, {146, 146}},  {4, {88, -590}, false, {146, 146}},    // round buttons
        {5, {-88, -590}, false, {146, 146}},  {6, {-440, -590}, false, {146, 146}},  //
        {7, {350, -865}, false, {330, 150}},  {8, {0, -865}, false, {330, 150}},     // tabs
        {9, {-350, -865}, false, {330, 150}},                                        //
    };
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::uint64_t focused;
    };
    const Case cases[] = {
        {"Down from the main button goes to the button just below", {Key::Down}, 2},
        {"then to the row below it", {Key::Down, Key::Down}, 4},
        {"then to the tab under that", {Key::Down, Key::Down, Key::Down}, 8},
        {"Right along the tabs", {Key::Down, Key::Down, Key::Down, Key::Right}, 7},
        {"past the last tab nothing: not up into the row",
         {Key::Down, Key::Down, Key::Down, Key::Right, Key::Right},
         7},
        {"Left to the far tab, and no further", {Key::Down, Key::Down, Key::Down, Key::Left, Key::Left}, 9},
        {"Up from the far tab to the round button above it", {Key::Down, Key::Down, Key::Down, Key::Left, Key::Up}, 6},
        {"Up from a far round button to the wide one", {Key::Down, Key::Down, Key::Left, Key::Left, Key::Up}, 2},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        FocusRing ring;
        ring.setCandidates(0, page);
        for (Key key : entry.keys) ring.handle(key);
        EXPECT_EQ(ring.focused(), entry.focused);
    }
}

TEST(FocusRingTest, ANewDialogTakesTheFocusToItsMainButtonAndALostButtonToTheNearestOne) {
    FocusRing ring;
    ring.setCandidates(0, kButtons);
    ring.handle(Key::Next);
    EXPECT_EQ(ring.focused(), 2U) << "from the last button round to the first";
    ring.setCandidates(0, kButtons);
    EXPECT_EQ(ring.focused(), 2U) << "the same screen keeps its focus from frame to frame";

    ring.setCandidates(7, {{8, {0, 0}}, {9, {0, -200}, true}});
    EXPECT_EQ(ring.focused(), 9U) << "a dialog came up";
    ring.setCandidates(0, kButtons);
    EXPECT_EQ(ring.focused(), 4U) << "back on the screen";
    ring.setCandidates(0, {kButtons[0], kButtons[1], kButtons[2]});
    EXPECT_EQ(ring.focused(), 3U) << "its main button went: the nearest one takes the focus";
    ring.setCandidates(0, {kButtons[0], kButtons[1]});
    EXPECT_EQ(ring.focused(), 1U) << "and again, from where the focus was";
    EXPECT_EQ(ring.handle(Key::Press), 1U);
    ring.setCandidates(0, {});
    EXPECT_EQ(ring.focused(), 0U) << "no button left";
    ring.setCandidates(0, kButtons);
    ring.handle(Key::Down);
    EXPECT_EQ(ring.focused(), 4U) << "the first move starts at the main button";
}

TEST(FocusRingTest, KeyNamesAsTheKeyboardReportsThem) {
    EXPECT_EQ(FocusRing::keyOf("Tab"), Key::Next);
    EXPECT_EQ(FocusRing::keyOf("Shift+Tab"), Key::Previous);
    EXPECT_EQ(FocusRing::keyOf("Return"), Key::Press);
    EXPECT_EQ(FocusRing::keyOf("Keypad Enter"), Key::Press);
    EXPECT_EQ(FocusRing::keyOf("Space"), Key::Press);
    EXPECT_EQ(FocusRing::keyOf("Left"), Key::Left);
    EXPECT_EQ(FocusRing::keyOf("D"), Key::None);
}

}  // namespace
}  // namespace beatfall
