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
    {1, {-200, 300}},       // top row, left
    {2, {200, 300}},        // top row, right
    {3, {-180, 100}},       // middle, nearly under the left one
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

TEST(FocusRingTest, ANewDialogOrALostButtonTakesTheFocusToTheMainButton) {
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
    ring.setCandidates(0, {kButtons[0], kButtons[1]});
    EXPECT_EQ(ring.focused(), 0U) << "its main button went and none took its place";
    EXPECT_EQ(ring.handle(Key::Press), 0U) << "nothing to press";
    ring.handle(Key::Down);
    EXPECT_EQ(ring.focused(), 2U) << "the first move starts at the first button in reading order";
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
