// The keyboard alone works a screen: the focus ring in the engine presses the screen's buttons, and only the
// topmost dialog's while one is up; a touch hides the ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

class KeyboardButtonsTest : public ::testing::Test {
protected:
    KeyboardButtonsTest() {
        harness.engine().screens().registerScreen("keys", ScreenDefinition{{}, [this](Scene& scene) { build(scene); }});
        harness.loadScreen("keys");
    }

    Node& addButton(Node& parent, const std::string& name, Vec2 at, bool isDefault = false) {
        Node& node = parent.addChild(name);
        node.position = at;
        node.button = Button{.size = {300, 100}, .onClick = [this, name] { clicks.push_back(name); }};
        node.button->isDefault = isDefault;
        return node;
    }

    void build(Scene& scene) {
        addButton(scene.canvas(), "Play", {0, -500}, true);
        addButton(scene.canvas(), "Settings", {0, 600});
        dialog = &scene.canvas().addChild("Dialog");
        dialog->focusScope = true;
        dialog->order = 10;
        addButton(*dialog, "Resume", {0, 0}, true);
        addButton(*dialog, "Home", {0, -200});
        dialog->setActive(false);
    }

    testing::ScreenHarness harness;
    Node* dialog = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(KeyboardButtonsTest, EnterAndSpacePressTheMainButtonAndTabMoves) {
    harness.pressKeys({"Return"});
    harness.pressKeys({"Space"});
    harness.pressKeys({"Tab"});  // Settings is first in reading order
    harness.pressKeys({"Return"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play", "Settings"}));
    EXPECT_NE(harness.engine().focusedButton(), nullptr) << "the ring shows once the keyboard is used";
    harness.tap(harness.screenOfNode(*harness.engine().screens().current()->canvas().find("Play")));
    EXPECT_EQ(harness.engine().focusedButton(), nullptr) << "a touch hides it";
}

TEST_F(KeyboardButtonsTest, ADialogKeepsTheFocusAmongItsButtons) {
    dialog->setActive(true);
    harness.pressKeys({"Return"});
    harness.pressKeys({"Down"});
    harness.pressKeys({"Down"});  // nothing further down inside the dialog
    harness.pressKeys({"Space"});
    dialog->setActive(false);
    harness.pressKeys({"Return"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Resume", "Home", "Play"}));
}

// A list's window shows only some of its rows; the rows kept beyond it are not seen, so Tab never lands on them.
TEST_F(KeyboardButtonsTest, TabSkipsTheButtonsAListsWindowCutsAway) {
    Node& list = harness.engine().screens().current()->canvas().addChild("List");
    list.position = {0, 150};
    list.clipSize = Vec2{1000, 300};
    addButton(list, "Shown", {0, 0});
    addButton(list, "BeyondTheWindow", {0, -400});
    std::vector<std::string> focused;
    for (int press = 0; press < 6; ++press) {
        harness.pressKeys({"Tab"});
        const Node* on = harness.engine().focusedButton();
        ASSERT_NE(on, nullptr);
        focused.push_back(on->name());
    }
    EXPECT_NE(std::find(focused.begin(), focused.end(), "Shown"), focused.end());
    EXPECT_EQ(std::find(focused.begin(), focused.end(), "BeyondTheWindow"), focused.end());
}

}  // namespace
}  // namespace beatfall
