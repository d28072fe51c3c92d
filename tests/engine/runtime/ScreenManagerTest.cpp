/*
 * Checks how one screen takes another's place and how touches become clicks, by running the engine
 * frame by frame on the headless backend. A load returns a handle at once; the stepped frames then
 * poll the preload checks, build the new screen and switch, and the handle tells whether the load
 * is done or failed. Because the switch happens inside a frame, state read right after calling
 * load is still that from before the switch. Components and click handlers report by writing to
 * the test's local variables, which can be read after the nodes are gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "support/LogCapture.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// Reports through pointers to the test's variables, so the results can be read after the component
// is freed. The end is noted in onDestroy and not in a destructor, because a component that never
// started is dropped without onDestroy being called.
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
    // Set before the first frame is stepped, or the load could switch as soon as its pieces are
    // ready.
    load->allowActivation = false;
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        harness.backend().step();
        progress.push_back(load->progress());
    }
    // The first frame only starts the load, so it shows 0. After that the ready share of the
    // pieces is scaled to 0.9: 0.9 × 1/2 = 0.45. The last tenth comes only with activation.
    EXPECT_EQ(progress, (std::vector<float>{0.0F, 0.45F, 0.45F})) << "one of two pieces ready";
    audioReady = true;
    // Half a second is 30 frames, far more than the switch needs, so only the held activation can
    // be keeping the old screen.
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
    // No frame is stepped before the next two checks: the handle must come back already done and
    // failed, with nothing left to wait for.
    auto load = harness.engine().screens().load("missing");
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    harness.runFor(0.1);
    EXPECT_EQ(harness.scene().name(), "only");
}

TEST(ScreenManagerTest, AReplacedLoadEndsAsFailedSoThoseWaitingOnItGoOn) {
    testing::ScreenHarness harness;
    auto& screens = harness.engine().screens();
    // Its only check never turns true, so in this test the load can end in no way but by being
    // replaced.
    screens.registerScreen("slow", ScreenDefinition{[](Engine&) {
                                                        return std::vector<std::function<bool()>>{[] { return false; }};
                                                    },
                                                    [](Scene&) {}});
    screens.registerScreen("quick", ScreenDefinition{{}, [](Scene& scene) { scene.world().addChild("quick"); }});
    auto slow = screens.load("slow");
    harness.runFor(0.05);
    // The replaced load is ended inside this call: the checks on it below run before another frame
    // is stepped.
    auto quick = screens.load("quick");
    EXPECT_TRUE(slow->isDone()) << "a screen opening that waits on the replaced load would wait for ever";
    EXPECT_TRUE(slow->failed());
    ASSERT_TRUE(harness.runUntil([&] { return quick->isDone(); }, 1));
    EXPECT_FALSE(quick->failed());
    EXPECT_EQ(harness.scene().name(), "quick");
}

// Where a renderer draws, a screen that builds ahead is built while the old one still runs, starts nothing until
// it shows, and replaces the old one once its looks are made (or after a bounded wait); the old one goes before
// the new one's scripts start. Replaced before it shows, its scripts are never started nor ended.
TEST(ScreenManagerTest, AScreenBuiltAheadWaitsUnstartedUntilItsLooksAreMade) {
    testing::ScreenHarness harness;
    auto& screens = harness.engine().screens();
    int oldUpdates = 0;
    bool oldDestroyed = false;
    int newUpdates = 0;
    bool newDestroyed = false;
    bool oldGoneWhenNewStarted = false;
    // Runs a callback at the moment of start, so the test can note what had happened by then, here
    // whether the old screen was already ended.
    struct Starter : Component {
        std::function<void()> onStart;
        explicit Starter(std::function<void()> started) : onStart(std::move(started)) {}
        void start() override { onStart(); }
    };
    screens.registerScreen("old", ScreenDefinition{{}, [&](Scene& scene) {
                                                       scene.world().addChild("old").addComponent<Counter>(
                                                           &oldUpdates, &oldDestroyed);
                                                   }});
    // The last value, true, is what makes this screen build ahead; the other definitions here
    // leave it out.
    screens.registerScreen("ahead", ScreenDefinition{{},
                                                     [&](Scene& scene) {
                                                         Node& node = scene.world().addChild("ahead");
                                                         node.addComponent<Counter>(&newUpdates, &newDestroyed);
                                                         node.addComponent<Starter>(
                                                             [&] { oldGoneWhenNewStarted = oldDestroyed; });
                                                     },
                                                     true});
    struct Case {
        const char* name;
        bool looksMade;
        int framesToSwitch;
    };
    for (const Case& c : {Case{"looks made", true, 1}, Case{"no looks made", false, ScreenManager::kMostFramesWaiting}}) {
        harness.loadScreen("old");
        // Cleared after loading and not before: in the second pass, going back to "old" ends the
        // "ahead" screen of the first pass and so sets newDestroyed.
        oldDestroyed = newDestroyed = oldGoneWhenNewStarted = false;
        newUpdates = 0;
        // Building ahead applies where a renderer draws, so the test reports a drawn frame itself.
        // The report lasts: the load after this loop also gets a waiting screen without a new one.
        screens.noteDrawn();
        auto load = screens.load("ahead");
        harness.backend().step();  // starts the load and builds the new screen ahead
        ASSERT_NE(screens.waiting(), nullptr) << c.name;
        ASSERT_EQ(screens.waiting()->world().children().size(), 1U) << c.name;
        EXPECT_EQ(screens.waiting()->world().children().front()->name(), "ahead") << c.name;
        EXPECT_EQ(screens.current()->name(), "old") << c.name;
        const int oldBefore = oldUpdates;
        int frames = 0;
        // The limit is twice the longest wait, so a load that never ends fails the frame count
        // below and does not hang the test.
        while (!load->isDone() && frames < 2 * ScreenManager::kMostFramesWaiting) {
            if (c.looksMade) screens.noteWaitingLooksMade();
            EXPECT_EQ(newUpdates, 0) << c.name << ": nothing of the waiting screen runs";
            harness.backend().step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesToSwitch) << c.name;
        EXPECT_FALSE(load->failed()) << c.name;
        // The old screen is not updated in the frame of the switch, hence the minus one: with the
        // looks made, one frame passes and it gets no further update.
        EXPECT_EQ(oldUpdates, oldBefore + frames - 1) << c.name << ": the old screen ran until the switch";
        EXPECT_EQ(screens.current()->name(), "ahead") << c.name;
        EXPECT_EQ(screens.waiting(), nullptr) << c.name;
        EXPECT_TRUE(oldGoneWhenNewStarted) << c.name;
        EXPECT_EQ(newUpdates, 1) << c.name << ": it starts in the frame it shows";
    }

    harness.loadScreen("old");
    // Loading "old" has just ended the "ahead" screen that ran in the loop, which set this flag;
    // left set, it would spoil the check at the end.
    newDestroyed = false;
    newUpdates = 0;
    auto replaced = screens.load("ahead");
    harness.runUntil([&] { return screens.waiting() != nullptr; }, 1);
    ASSERT_NE(screens.waiting(), nullptr);
    // No frame is stepped after this call, so the waiting screen must be dropped and its load
    // failed within the call itself.
    screens.load("old");
    EXPECT_TRUE(replaced->failed());
    EXPECT_EQ(screens.waiting(), nullptr);
    EXPECT_FALSE(newDestroyed) << "a screen that never started is not ended";
    EXPECT_EQ(newUpdates, 0);
}

// A screen whose making throws must not take the frame loop (and the game) down with it.
TEST(ScreenManagerTest, AScreenThatFailsToLoadIsReportedAndTheGameGoesOn) {
    testing::ScreenHarness harness;
    auto& screens = harness.engine().screens();
    screens.registerScreen("good", ScreenDefinition{{}, [](Scene& scene) { scene.world().addChild("good"); }});
    // Adds a node before it throws, so there is a half-made screen to throw away.
    screens.registerScreen("broken layout", ScreenDefinition{{}, [](Scene& scene) {
                                                                 scene.world().addChild("half");
                                                                 throw std::runtime_error("no such picture");
                                                             }});
    screens.registerScreen("broken preload", ScreenDefinition{[](Engine&) -> std::vector<std::function<bool()>> {
                                                                  throw std::runtime_error("no such song");
                                                              },
                                                              [](Scene&) {}});
    screens.registerScreen("broken check",
                           ScreenDefinition{[](Engine&) {
                                                return std::vector<std::function<bool()>>{
                                                    []() -> bool { throw std::runtime_error("no such level"); }};
                                            },
                                            [](Scene&) {}});
    struct Case {
        const char* screen;
        const char* reason;
        // The preload and its checks run while the old screen is still up, so after a failure
        // there "good" stays. This layout is built once the old screen is gone, so after its
        // failure no screen is current.
        bool keepsTheOldScreen;
    };
    for (const Case& c : {Case{"broken preload", "no such song", true}, Case{"broken check", "no such level", true},
                          Case{"broken layout", "no such picture", false}}) {
        harness.loadScreen("good");
        // A new capture for each case, opened after "good" has loaded, so a reason logged by one
        // case cannot satisfy the next.
        testing::LogCapture log;
        auto load = screens.load(c.screen);
        EXPECT_NO_THROW(harness.runUntil([&] { return load->isDone(); }, 1)) << c.screen;
        EXPECT_TRUE(load->isDone()) << c.screen;
        EXPECT_TRUE(load->failed()) << c.screen;
        EXPECT_TRUE(log.contains(c.reason)) << c.screen;
        if (c.keepsTheOldScreen) {
            ASSERT_NE(screens.current(), nullptr);
            EXPECT_EQ(screens.current()->name(), "good") << c.screen;
        } else {
            EXPECT_EQ(screens.current(), nullptr) << "no half-made screen is left running";
        }
        // The frame loop must also keep going with no screen at all, as after the broken layout.
        EXPECT_NO_THROW(harness.runFor(0.1)) << c.screen;
    }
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
        // Front covers x 0 to 200 and back covers -200 to 200, so back lies under the whole of
        // front and the order decides which gets the touch.
        front->order = 1;
        front->button = Button{{200, 200}, true, [&] { ++frontClicks; }};
    }});
    harness.loadScreen("ui");
    Vec2 centre = harness.screenOfNode(*front);
    harness.tap(centre);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    // A point 150 left of back's centre is inside back but clear of front.
    harness.tap(harness.screenOfNode(*harness.scene().canvas().find("back")) - Vec2{150, 0});
    EXPECT_EQ(backClicks, 1);
    // Sliding off the button before lifting does not click.
    harness.backend().touchDown(0, centre);
    harness.backend().step();
    harness.backend().touchUp(0, {5, 5});
    harness.backend().step();
    EXPECT_EQ(frontClicks, 1);
    // Front's centre is at x 100, which is still within back, so the next tap there can reach
    // back.
    front->button->interactable = false;
    harness.tap(centre);
    EXPECT_EQ(backClicks, 2) << "a disabled button lets the touch through";
}

// A finger that went down on one screen and lifts on the next has not pressed the new screen's button, even when
// that button stands where the old one stood (and the new screen's objects took the old ones' memory).
TEST(ButtonTest, AFingerHeldAcrossAScreenChangeClicksNothingOnTheNewScreen) {
    testing::ScreenHarness harness;
    int oldClicks = 0;
    int newClicks = 0;
    auto& screens = harness.engine().screens();
    // The old button one level deeper: in the order the old screen's nodes are freed and the new one's made, the
    // new button is then likely to take the old button's memory.
    screens.registerScreen("old", ScreenDefinition{{}, [&](Scene& scene) {
                                                       scene.canvas().addChild("holder").addChild("button").button =
                                                           Button{{400, 400}, true, [&] { ++oldClicks; }};
                                                   }});
    screens.registerScreen("new", ScreenDefinition{{}, [&](Scene& scene) {
                                                       scene.canvas().addChild("button").button =
                                                           Button{{400, 400}, true, [&] { ++newClicks; }};
                                                   }});
    // Memory reuse is likely but not certain, so the change is tried several times.
    for (int round = 0; round < 4; ++round) {
        harness.loadScreen("old");
        const Vec2 centre = harness.screenOfNode(*harness.scene().canvas().find("button"));
        harness.backend().touchDown(0, centre);
        // The press must reach the old screen's button before the change, so a frame is stepped
        // here.
        harness.backend().step();
        harness.loadScreen("new");
        // Both buttons stand at the canvas centre with the same size, so the lift falls on the new
        // one.
        harness.backend().touchUp(0, centre);
        harness.backend().step();
    }
    EXPECT_EQ(oldClicks, 0);
    EXPECT_EQ(newClicks, 0);
}

TEST(ButtonTest, AClickHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    testing::ScreenHarness harness;
    int healthyClicks = 0;
    Node* broken = nullptr;
    Node* healthy = nullptr;
    harness.engine().screens().registerScreen("ui", ScreenDefinition{{}, [&](Scene& scene) {
        broken = &scene.canvas().addChild("broken");
        broken->position = {-300, 0};
        broken->button = Button{{200, 200}, true, [] { throw std::runtime_error("broken handler"); }};
        healthy = &scene.canvas().addChild("healthy");
        healthy->position = {300, 0};
        healthy->button = Button{{200, 200}, true, [&] { ++healthyClicks; }};
    }});
    harness.loadScreen("ui");
    testing::LogCapture log;
    // Both lift in the same frame: the second click is delivered after the first one threw.
    harness.backend().touchDown(0, harness.screenOfNode(*broken));
    // A second finger with its own id, so that both buttons are held at once; their centres lie
    // 600 apart and they do not overlap.
    harness.backend().touchDown(1, harness.screenOfNode(*healthy));
    harness.backend().step();
    harness.backend().touchUp(0, harness.screenOfNode(*broken));
    harness.backend().touchUp(1, harness.screenOfNode(*healthy));
    // One step delivers both lifts. The exception must stop inside the handling of its own click,
    // or the second click would be lost and the step itself would throw.
    EXPECT_NO_THROW(harness.backend().step());
    EXPECT_EQ(healthyClicks, 1);
    EXPECT_TRUE(log.contains("broken handler"));
}

}  // namespace
}  // namespace beatfall
