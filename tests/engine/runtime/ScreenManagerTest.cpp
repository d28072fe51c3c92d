#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

struct Counter : Component {
    int* updates;
    bool* destroyed;
    Counter(int* updateCount, bool* destroyFlag) : updates(updateCount), destroyed(destroyFlag) {}
    void update() override { ++*updates; }
    void onDestroy() override { *destroyed = true; }
};

TEST(ScreenManagerTest, LoadsInTheBackgroundHoldsActivationAndKeepsSurvivors) {
    testing::ScreenHarness harness;
    auto& screens = harness.engine().screens();
    int keeperUpdates = 0;
    int ordinaryUpdates = 0;
    bool keeperDestroyed = false;
    bool ordinaryDestroyed = false;
    bool audioReady = false;
    Node* keeper = nullptr;

    screens.registerScreen("first", ScreenDefinition{{}, [&](Scene& scene) {
                                                         keeper = &scene.world().addChild("keeper");
                                                         keeper->addComponent<Counter>(&keeperUpdates, &keeperDestroyed);
                                                         scene.world().addChild("ordinary").addComponent<Counter>(
                                                             &ordinaryUpdates, &ordinaryDestroyed);
                                                     }});
    screens.registerScreen("second",
                           ScreenDefinition{[&](Engine&) {
                                                return std::vector<std::function<bool()>>{[] { return true; },
                                                                                          [&] { return audioReady; }};
                                            },
                                            [](Scene& scene) { scene.world().addChild("fresh"); }});

    harness.loadScreen("first");
    ASSERT_NE(keeper, nullptr);
    screens.keepAcrossScreens(*keeper);

    auto load = screens.load("second");
    load->allowActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        harness.backend().step();
        progress.push_back(load->progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.0F, 0.45F, 0.45F})) << "one of two pieces ready";
    audioReady = true;
    harness.runFor(0.5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9F);
    EXPECT_FALSE(load->isDone()) << "activation is held";
    EXPECT_EQ(harness.scene().name(), "first");

    load->allowActivation = true;
    harness.backend().step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0F);
    EXPECT_EQ(harness.scene().name(), "second");
    EXPECT_NE(harness.scene().world().find("fresh"), nullptr);
    EXPECT_TRUE(ordinaryDestroyed);
    EXPECT_FALSE(keeperDestroyed);

    int before = keeperUpdates;
    harness.runFor(0.1);
    EXPECT_EQ(keeperUpdates, before + 6) << "the survivor goes on updating on the new screen";
}

TEST(ScreenManagerTest, AnUnknownScreenFailsAtOnceAndLeavesTheCurrentOne) {
    testing::ScreenHarness harness;
    harness.engine().screens().registerScreen("only", ScreenDefinition{{}, [](Scene&) {}});
    harness.loadScreen("only");
    auto load = harness.engine().screens().load("missing");
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    harness.runFor(0.1);
    EXPECT_EQ(harness.scene().name(), "only");
}

TEST(ButtonTest, ATouchClicksTheTopmostButtonWhenItBeginsAndEndsOnIt) {
    testing::ScreenHarness harness;
    int backClicks = 0;
    int frontClicks = 0;
    Node* front = nullptr;
    harness.engine().screens().registerScreen("ui", ScreenDefinition{{}, [&](Scene& scene) {
        Node& back = scene.canvas().addChild("back");
        back.button = Button{{400, 400}, true, [&] { ++backClicks; }};
        front = &scene.canvas().addChild("front");
        front->position = {100, 0};
        front->order = 1;
        front->button = Button{{200, 200}, true, [&] { ++frontClicks; }};
    }});
    harness.loadScreen("ui");
    Vec2 centre = harness.screenOfNode(*front);
    harness.tap(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    harness.tap(harness.screenOfNode(*harness.scene().canvas().find("back")) - Vec2{150, 0});
    EXPECT_EQ(backClicks, 1);
    // Sliding off the button before lifting does not click.
    harness.backend().touchDown(0, centre);
    harness.backend().step();
    harness.backend().touchUp(0, {5, 5});
    harness.backend().step();
    EXPECT_EQ(frontClicks, 1);
    front->button->interactable = false;
    harness.tap(centre);
    EXPECT_EQ(backClicks, 2) << "a disabled button lets the touch through";
}

}  // namespace
}  // namespace beatfall
