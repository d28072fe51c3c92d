// An overlay kept above every screen takes the input from the screen below while it is up, and work handed to the
// main thread from another thread runs in the next frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Component.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// Counts the frames in which the screen saw a touch, and the back presses it saw.
struct TouchWatcher : Component {
    // Both pointers lead to counters in the fixture, so a test can read the totals without holding
    // on to the watcher or its screen.
    int* framesWithTouches;
    int* backPresses;
    TouchWatcher(int* frames, int* backs) : framesWithTouches(frames), backPresses(backs) {}
    void update() override {
        // Adds one for a frame, not for a touch: two fingers held down over three frames would add
        // three. The test therefore compares this count with an earlier reading and not with a
        // number of taps.
        if (engine().input().touchCount() > 0) ++*framesWithTouches;
        if (engine().input().backPressed()) ++*backPresses;
    }
};

class OverlayInputTest : public ::testing::Test {
protected:
    OverlayInputTest() {
        harness.engine().screens().registerScreen(
            "below",
            ScreenDefinition{{}, [this](Scene& scene) {
                                 Node& button = scene.canvas().addChild("Below");
                                 // Large enough that both points tapped by tapBoth() fall on it,
                                 // the one under the overlay included.
                                 button.button = Button{.size = {1080, 1920}, .onClick = [this] { ++screenClicks; }};
                                 scene.world().addChild("watcher").addComponent<TouchWatcher>(&screenTouchFrames,
                                                                                              &screenBackPresses);
                             }});
        harness.loadScreen("below");
        Node& overlay = harness.engine().screens().persistent().canvas().addChild("Overlay");
        overlay.position = {0, -600};
        overlay.button = Button{.size = {400, 200}, .onClick = [this] { ++overlayClicks; }};
        overlayNode = &overlay;
    }

    // The first tap lands on the overlay's centre, the second 400 window pixels higher, past the
    // overlay's button, where only the screen's button lies. Without a blocker one call adds 2 to
    // screenClicks and 1 to overlayClicks; with one up it adds 0 and 1.
    void tapBoth() {
        harness.tap(harness.screenOfNode(*overlayNode));
        harness.tap(harness.screenOfNode(*overlayNode) + Vec2{0, -400});
    }

    testing::ScreenHarness harness;
    Node* overlayNode = nullptr;
    int screenClicks = 0;
    int overlayClicks = 0;
    int screenTouchFrames = 0;
    int screenBackPresses = 0;
};

TEST_F(OverlayInputTest, ABlockerHidesTouchesAndTheBackKeyFromTheScreenOnly) {
    Input& input = harness.engine().input();
    input.addScreenBlocker();
    harness.pressBack();
    harness.backend().step();
    EXPECT_EQ(screenBackPresses, 0);
    input.removeScreenBlocker();
    harness.pressBack();
    harness.backend().step();
    // One and not two: the press made under the blocker was dropped, not kept until the blocker
    // went.
    EXPECT_EQ(screenBackPresses, 1);
    tapBoth();
    EXPECT_EQ(screenClicks, 2) << "without a blocker every tap reaches the screen";
    const int seenBefore = screenTouchFrames;
    EXPECT_GT(seenBefore, 0);

    // Blockers are counted, so two adds need two removals before the screen gets touches again;
    // only then does screenClicks go from 2 to 4.
    input.addScreenBlocker();
    input.addScreenBlocker();
    tapBoth();
    EXPECT_EQ(screenClicks, 2);
    EXPECT_EQ(screenTouchFrames, seenBefore);
    EXPECT_EQ(overlayClicks, 2) << "the overlay's own button still works";
    input.removeScreenBlocker();
    tapBoth();
    EXPECT_EQ(screenClicks, 2) << "stacked blockers: one is still up";

    input.removeScreenBlocker();
    input.removeScreenBlocker();  // one too many changes nothing
    tapBoth();
    EXPECT_EQ(screenClicks, 4);
    EXPECT_FALSE(input.screenBlocked());
}

TEST_F(OverlayInputTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> ranOnMain{false};
    int runs = 0;
    std::thread worker([&] {
        harness.engine().mainThread().post([&] {
            ranOnMain = std::this_thread::get_id() == mainThread;
            ++runs;
            // Posted from a running task: waits for the frame after.
            harness.engine().mainThread().post([&] { ++runs; });
        });
    });
    // Joining first makes sure the task is queued before the step below, and that a count of 0
    // means posting alone does not run it.
    worker.join();
    EXPECT_EQ(runs, 0) << "nothing runs before a frame";
    harness.backend().step();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(runs, 1);
    harness.backend().step();
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace beatfall
