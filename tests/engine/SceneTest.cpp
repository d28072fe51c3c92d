/*
 * Drives the scene, camera, canvas and input directly, without a window. The geometry tests place
 * nodes or set a screen size and compare the resulting positions with values worked out by hand.
 * The input tests queue finger events and read them back after beginFrame, which turns them into
 * the touches of that frame. The scene tests attach small components that record the engine's
 * calls, then check their order, what happens when one throws, and where destroyed nodes are
 * collected.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

TEST(ColliderTest, PointAndRectangleQueriesIncludeBoxEdges) {
    Time time;
    Scene scene{"colliders", nullptr, time};
    Node& parent = scene.world().addChild("lanes");
    // The parent's offset and scale both act on the children: left is centred at 1 + 2 x (-0.5) =
    // 0 and right at 1 + 2 x 0.5 = 2, each 1 x 2 = 2 wide.
    parent.position = {1, 0};
    parent.scale = {2, 1};
    Node& left = parent.addChild("left");
    left.position = {-0.5F, 0};
    left.collider = Collider{{1, 1}, {}, "lane"};  // world box x in [-1, 1], y in [-0.5, 0.5]
    Node& right = parent.addChild("right");
    right.position = {0.5F, 0};
    right.collider = Collider{{1, 1}, {}, "lane"};  // x in [1, 3]

    struct Case {
        Vec2 point;
        const char* expected;
    };
    // The point (1, 0) lies on the edge shared by both boxes, and left, the one added first, is
    // the answer.
    for (const Case& c : {Case{{0, 0}, "left"}, Case{{-1, 0.5F}, "left"}, Case{{1, 0}, "left"},
                          Case{{2.9F, -0.5F}, "right"}, Case{{3.01F, 0}, nullptr}, Case{{0, 0.51F}, nullptr}}) {
        Node* hit = scene.overlapPoint(c.point);
        if (c.expected == nullptr) {
            EXPECT_EQ(hit, nullptr) << c.point.x << "," << c.point.y;
        } else {
            ASSERT_NE(hit, nullptr) << c.point.x << "," << c.point.y;
            EXPECT_EQ(hit->name(), c.expected);
        }
    }
    EXPECT_EQ(scene.overlapRect(Rect{{1, 0}, {0.01F, 0.01F}}).size(), 2U) << "a box on the shared edge touches both";
    // A rectangle is given by its centre and full size: 4 - 1.9 / 2 = 3.05 misses the right box,
    // which ends at 3, while a width of 2 in the next check reaches it exactly.
    EXPECT_EQ(scene.overlapRect(Rect{{4, 0}, {1.9F, 1}}).size(), 0U);
    EXPECT_EQ(scene.overlapRect(Rect{{4, 0}, {2, 1}}).size(), 1U) << "touching the edge counts";
    right.setActive(false);
    // The point is the centre of the right box and outside the left one, so only the inactive
    // collider could have been hit.
    EXPECT_EQ(scene.overlapPoint({2, 0}), nullptr) << "inactive colliders are not hit";
}

TEST(CameraTest, ShowsTenUnitsOfHeightCentredOnTheOrigin) {
    Camera camera;
    camera.setScreenSize(1080, 1920);
    // The height is fixed and the width follows the screen: 10 x 1080 / 1920 = 5.625. The top
    // right corner is half of each.
    EXPECT_FLOAT_EQ(camera.visibleSize().x, 5.625F);
    EXPECT_FLOAT_EQ(camera.visibleSize().y, 10.0F);
    Vec2 topRight = camera.topRightInWorld();
    EXPECT_FLOAT_EQ(topRight.x, 2.8125F);
    EXPECT_FLOAT_EQ(topRight.y, 5.0F);
    Vec2 centre = camera.screenToWorld({540, 960});
    EXPECT_FLOAT_EQ(centre.x, 0);
    EXPECT_FLOAT_EQ(centre.y, 0);
    // The point is off centre on both axes, so a sign or scale that differs between the two
    // conversions would show.
    Vec2 back = camera.worldToScreen(camera.screenToWorld({100, 1700}));
    EXPECT_FLOAT_EQ(back.x, 100);
    EXPECT_FLOAT_EQ(back.y, 1700);
}

TEST(CanvasTest, ReferenceCanvasFitsTheScreenAndAnchorsFollowItsEdges) {
    Canvas canvas;
    canvas.setScreenSize(540, 1200);  // taller than 9:16: width decides
    // The width of 540 gives 540 / 1080 = 0.5 pixels per unit, and the height of the canvas
    // becomes 1200 / 0.5 = 2400 units.
    EXPECT_FLOAT_EQ(canvas.pixelsPerUnit(), 0.5F);
    EXPECT_FLOAT_EQ(canvas.area().y, 2400);
    Time time;
    Scene scene{"ui", nullptr, time};
    Node& bar = scene.canvas().addChild("topBar");
    // An anchor of 1 in y is the top edge, 1200 units above the centre, so the bar sits at 1200 -
    // 100 = 1100 and its icon at the same height.
    bar.anchor = {0.5F, 1};
    bar.position = {0, -100};
    Node& icon = bar.addChild("icon");
    icon.position = {200, 0};
    Vec2 at = canvas.positionOf(icon);
    EXPECT_FLOAT_EQ(at.x, 200);
    EXPECT_FLOAT_EQ(at.y, 1100);
    Vec2 screen = canvas.canvasToScreen(at);
    // Canvas units count from the centre with y upwards, pixels from the top left with y
    // downwards: x is 270 + 200 x 0.5 = 370 and y is 600 - 1100 x 0.5 = 50.
    EXPECT_FLOAT_EQ(screen.x, 370);
    EXPECT_FLOAT_EQ(screen.y, 50);
}

TEST(InputTest, FingersGoThroughTheirPhasesOncePerFrame) {
    Input input;
    auto phases = [&] {
        std::vector<std::pair<int, TouchPhase>> seen;
        for (const Touch& touch : input.touches()) seen.emplace_back(touch.id, touch.phase);
        return seen;
    };
    // Finger events wait until the next beginFrame, so each step below queues its events first and
    // then starts the frame that shows them.
    input.fingerDown(0, {10, 10});
    input.beginFrame();
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began}}));
    input.beginFrame();
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Stationary}}));
    input.fingerMove(0, {12, 10});
    input.fingerDown(1, {50, 50});
    // Press and lift arrive within the same frame. The press is shown now and the lift held back
    // to the next frame, so code that looks for Began never misses a quick tap.
    input.fingerUp(1, {50, 50});  // a tap shorter than a frame
    input.beginFrame();
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Moved}, {1, TouchPhase::Began}}));
    input.fingerUp(0, {12, 10});
    input.beginFrame();
    EXPECT_EQ(phases(), (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Ended}, {1, TouchPhase::Ended}}));
    input.beginFrame();
    // A finger stays in the list for the one frame in which it ended and is gone in the next. The
    // back key likewise lasts a single frame.
    EXPECT_TRUE(input.touches().empty());
    input.pressBack();
    input.beginFrame();
    EXPECT_TRUE(input.backPressed());
    input.beginFrame();
    EXPECT_FALSE(input.backPressed());
}

// A backend that can tell when a finger moved says so; one that cannot leaves it to the frame that reads it.
TEST(InputTest, TouchesCarryTheMomentOfTheirPressAndLift) {
    Input input;
    // Finger 0 brings its own time and keeps it, although the frame starts 6 ms later. Finger 1
    // has none and takes the frame's 1.010.
    input.fingerDown(0, {10, 10}, 1.004);
    input.fingerDown(1, {20, 10});
    input.beginFrame(1.010);
    ASSERT_EQ(input.touches().size(), 2U);
    EXPECT_DOUBLE_EQ(input.touches()[0].time, 1.004);
    EXPECT_DOUBLE_EQ(input.touches()[1].time, 1.010);
    EXPECT_DOUBLE_EQ(input.now(), 1.010) << "without a clock, now is the frame's instant";
    input.fingerUp(0, {10, 10}, 1.013);
    input.fingerUp(1, {20, 10});
    input.beginFrame(1.020);
    EXPECT_DOUBLE_EQ(input.touches()[0].time, 1.013);
    EXPECT_DOUBLE_EQ(input.touches()[1].time, 1.020);
    input.setClock([] { return 7.5; });
    EXPECT_DOUBLE_EQ(input.now(), 7.5);
}

// Writes every call from the engine into a list that the test owns. The list must outlive the
// scene, so tests declare it first.
struct Lifecycle : Component {
    std::vector<std::string>* log;
    std::string label;
    Lifecycle(std::vector<std::string>* events, std::string name) : log(events), label(std::move(name)) {}
    void start() override { log->push_back(label + ".start"); }
    void update() override { log->push_back(label + ".update"); }
    void onEnable() override { log->push_back(label + ".enable"); }
    void onDisable() override { log->push_back(label + ".disable"); }
    void onDestroy() override { log->push_back(label + ".destroy"); }
};

TEST(SceneTest, ComponentsUpdateInCreationOrderAndFollowTheirNodesActivity) {
    std::vector<std::string> events;
    Time time;
    Scene scene{"life", nullptr, time};
    // The nodes are added as b, a but get their components as a, b, so the test can tell creation
    // order from tree order.
    Node& b = scene.world().addChild("b");
    Node& a = scene.world().addChild("a");
    a.addComponent<Lifecycle>(&events, "first");
    b.addComponent<Lifecycle>(&events, "second");
    time.beginFrame(0.016);
    scene.update();
    // Nothing is called when a component is added: onEnable comes with the first update, and each
    // component goes through enable, start and update before the next one begins.
    EXPECT_EQ(events, (std::vector<std::string>{"first.enable", "first.start", "first.update", "second.enable",
                                                "second.start", "second.update"}));
    events.clear();
    scene.world().setActive(false);
    // This update falls while the world is inactive and must add nothing to the list. start isn't
    // repeated either when the nodes come back.
    scene.update();
    scene.world().setActive(true);
    a.destroy();
    // Destroyed nodes go when they are collected, and the component gets its disable call before
    // its destroy call.
    scene.collectDestroyed();
    scene.update();
    // Activity changes reach nodes in tree order (b was added before a).
    EXPECT_EQ(events, (std::vector<std::string>{"second.disable", "first.disable", "second.enable", "first.enable",
                                                "first.disable", "first.destroy", "second.update"}));
    EXPECT_EQ(scene.componentCount(), 1U);
}

// A script that throws from one of the engine's calls into it.
struct Faulty : Component {
    enum class Stage { Start, Update, Disable, Destroy };
    Stage stage;
    int* updates;
    explicit Faulty(Stage failing, int* updateCount) : stage(failing), updates(updateCount) {}
    void start() override { failIn(Stage::Start); }
    void update() override {
        // Counted before the throw, so a script that fails in its first update shows 1 and one
        // that fails in start shows 0.
        ++*updates;
        failIn(Stage::Update);
    }
    void onDisable() override { failIn(Stage::Disable); }
    void onDestroy() override { failIn(Stage::Destroy); }
    void failIn(Stage now) const {
        if (stage == now) throw std::runtime_error("broken script");
    }
};

struct Counting : Component {
    int* updates;
    explicit Counting(int* updateCount) : updates(updateCount) {}
    void update() override { ++*updates; }
};

TEST(SceneTest, AScriptThatThrowsIsLoggedAndSwitchedOffWhileTheFrameGoesOn) {
    using Stage = Faulty::Stage;
    for (Stage stage : {Stage::Start, Stage::Update, Stage::Disable, Stage::Destroy}) {
        testing::LogCapture log;
        Time time;
        Scene scene{"faults", nullptr, time};
        int faultyUpdates = 0;
        int healthyUpdates = 0;
        Node& broken = scene.world().addChild("broken");
        // The reference is good only until collectDestroyed removes the node, so enabled is read
        // before that.
        auto& faulty = broken.addComponent<Faulty>(stage, &faultyUpdates);
        scene.world().addChild("healthy").addComponent<Counting>(&healthyUpdates);
        for (int frame = 0; frame < 3; ++frame) {
            time.beginFrame(0.016);
            EXPECT_NO_THROW(scene.update()) << static_cast<int>(stage);
        }
        EXPECT_EQ(healthyUpdates, 3) << "the scripts after the faulty one still run";
        // The other two stages haven't been reached yet: onDisable and onDestroy first run in the
        // calls below, so those scripts are still enabled here.
        const bool failsWhileRunning = stage == Stage::Start || stage == Stage::Update;
        EXPECT_EQ(faultyUpdates, stage == Stage::Start    ? 0
                                 : stage == Stage::Update ? 1
                                                          : 3)
            << "a script that failed is not called again";
        EXPECT_EQ(faulty.enabled, !failsWhileRunning);
        // Deactivating the node calls onDisable, and destroying and collecting it calls onDestroy.
        // The log is checked only after these, when all four stages have had their chance to
        // throw.
        EXPECT_NO_THROW(broken.setActive(false));
        EXPECT_NO_THROW(broken.destroy());
        EXPECT_NO_THROW(scene.collectDestroyed());
        EXPECT_TRUE(log.contains("broken script")) << static_cast<int>(stage);
        EXPECT_TRUE(log.contains("broken")) << "the log names the node";
    }
}

}  // namespace
}  // namespace beatfall

namespace beatfall {
namespace {

TEST(SceneTest, ANodeDestroyedBeforeMovingToAnotherSceneIsCollectedThere) {
    Time time;
    Scene first{"first", nullptr, time};
    Scene second{"second", nullptr, time};
    Node& moving = first.world().addChild("moving");
    // The node is marked before it moves, and only the second scene collects. The mark must
    // therefore travel with the node, or it would stay in the second scene for good.
    moving.destroy();
    Node::reparent(moving, second.world());
    second.collectDestroyed();
    EXPECT_EQ(second.world().find("moving"), nullptr);
}

}  // namespace
}  // namespace beatfall
