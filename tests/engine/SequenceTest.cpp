/*
 * Runs coroutine sequences on a component and checks in which frame each wait resumes, how
 * sequences nest, and how they end by completing, being stopped, losing their owner or throwing.
 * The coroutines leave their traces in a Recorder's list of frame numbers or in counters and flags
 * of the test, and the tests compare these after a known number of frames. A sequence runs up to
 * its first wait inside startSequence, and later ticks of the scene resume it. The clock must
 * begin a frame before the scene ticks, since waits and marks both read it. Two further tests
 * check the clock alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

// Drives a scene frame by frame the way the engine does, without a backend.
class SequenceTest : public ::testing::Test {
protected:
    // The order matters: the clock advances first so that waits see the new time, the Update tick
    // comes before the EndOfFrame tick so that a sequence can pass through both in one frame, and
    // destroyed nodes are collected last.
    void frame(double delta = 1.0 / 60.0) {
        time.beginFrame(delta);
        scene.update();
        scene.tickSequences(FramePhase::Update);
        scene.tickSequences(FramePhase::EndOfFrame);
        scene.collectDestroyed();
    }

    // Declared before the scene, which is built on it, and therefore destroyed after it.
    Time time;
    Scene scene{"test", nullptr, time};
};

// Stores the frame number of each mark, so a test can check how often a sequence got somewhere and
// also when. The frame number comes from the clock of the scene that holds the node, so a recorder
// in a local scene follows that scene's clock.
struct Recorder : Component {
    std::vector<std::uint64_t> marks;
    void mark() { marks.push_back(node().scene()->time().frameCount()); }
};

// The coroutine keeps the recorder as a reference, not a copy, so the recorder must outlive it.
// The tests ensure this by starting the sequence on that same recorder, whose destruction cancels
// it.
Sequence waitThenMark(Recorder& recorder, double seconds) {
    co_await wait(seconds);
    recorder.mark();
}

// Each case gets its own clock and scene, so that frame numbers start again at 1. Waits count
// scaled time: at scale 20 a frame adds 20/60 s, so 2.0 s take six frames and end in frame 7. A
// wait of 0 s still costs one frame and ends in frame 2.
TEST_F(SequenceTest, GameTimeWaitResumesOnTheFrameItsDeadlineFallsOn) {
    struct Case {
        double seconds;
        double timeScale;
        std::uint64_t expectedFrame;
    };
    // Started in frame 1: a wait of 0.1 s at 60 fps is six frames later, not seven.
    for (const Case& c : {Case{0.1, 1, 7}, Case{1.0, 1, 61}, Case{0.0, 1, 2}, Case{2.0, 20, 7}, Case{1.0 / 60, 1, 2}}) {
        Time clock;
        Scene local{"case", nullptr, clock};
        auto& recorder = local.world().addChild("r").addComponent<Recorder>();
        clock.setTimeScale(c.timeScale);
        clock.beginFrame(1.0 / 60);
        local.update();
        recorder.startSequence(waitThenMark(recorder, c.seconds));
        // Stops at the first mark. The limit of 100 frames leaves room for the longest case, which
        // needs 60, and turns a wait that never ends into a failed assertion instead of a hang.
        for (int i = 0; i < 100 && recorder.marks.empty(); ++i) {
            clock.beginFrame(1.0 / 60);
            local.update();
            local.tickSequences(FramePhase::Update);
        }
        ASSERT_EQ(recorder.marks.size(), 1U) << c.seconds;
        EXPECT_EQ(recorder.marks[0], c.expectedFrame) << "wait " << c.seconds << " at scale " << c.timeScale;
    }
}

// Sixty frames of 1/60 s at scale 20 give 1 s of real time and 20 s of game time. Going back to
// scale 1 affects later frames only: the next 0.5 s brings game time to 20.5, and what has already
// elapsed is not rescaled.
TEST(TimeTest, TimeScaleMultipliesGameTimeButNotFrameTime) {
    Time time;
    time.setTimeScale(20);
    for (int i = 0; i < 60; ++i) time.beginFrame(1.0 / 60);
    EXPECT_NEAR(time.realTime(), 1.0, 1e-9);
    EXPECT_NEAR(time.gameTime(), 20.0, 1e-9);
    EXPECT_NEAR(time.deltaTime(), 20.0 / 60, 1e-12);
    EXPECT_NEAR(time.frameTime(), 1.0 / 60, 1e-12);
    time.setTimeScale(1);
    time.beginFrame(0.5);
    EXPECT_NEAR(time.gameTime(), 20.5, 1e-9);
}

// Marks before and after each kind of wait. Started in frame 1 it marks 1 at once, 2 in the next
// Update tick, 2 again in that frame's EndOfFrame tick, and 3 in the Update tick after that.
Sequence frameSteps(Recorder& recorder) {
    recorder.mark();
    co_await nextFrame();
    recorder.mark();
    co_await endOfFrame();
    recorder.mark();
    co_await nextFrame();
    recorder.mark();
}

// Not-a-number survives every addition and fails every comparison, so a single bad frame let into
// the sums would leave no deadline reachable. A bad scale keeps the previous one, and a bad frame
// time adds nothing, so both clocks stay at exactly 0.5.
TEST(TimeTest, AFrameTimeOrTimeScaleThatIsNotANumberLeavesTheClocksUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    Time time;
    time.beginFrame(0.5);
    for (double bad : {nan, infinity, -infinity}) {
        time.setTimeScale(bad);
        EXPECT_EQ(time.timeScale(), 1.0) << bad << " is ignored";
        time.beginFrame(bad);
        EXPECT_EQ(time.frameTime(), 0.0) << "a frame of " << bad << " seconds counts as none";
    }
    EXPECT_EQ(time.gameTime(), 0.5);
    EXPECT_EQ(time.realTime(), 0.5);
    EXPECT_TRUE(time.reached(0.5));
}

TEST_F(SequenceTest, FrameWaitsResumeInTheNextFrameOrAtTheEndOfThisOne) {
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(frameSteps(recorder));  // during frame 1's update
    frame();
    frame();
    // One frame more than the sequence needs, which would expose a surplus mark.
    frame();
    EXPECT_EQ(recorder.marks, (std::vector<std::uint64_t>{1, 2, 2, 3}));
    EXPECT_EQ(recorder.runningSequences(), 0U);
}

// Makes the destruction of a coroutine's locals visible by counting it through a pointer. The
// counter must outlive the coroutine that holds the guard.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Sequence guardedWait(int* destroyed, bool* finished) {
    Guard guard{destroyed};
    co_await wait(10);
    *finished = true;
}

// The 10 s wait is far from over after one frame, so the guard can only be destroyed by
// cancellation. This happens by the end of the frame that follows destroy(), when the scene
// collects the node.
TEST_F(SequenceTest, SequencesDieWithTheirOwner) {
    int destroyed = 0;
    bool finished = false;
    Node& owner = scene.world().addChild("owner");
    auto& recorder = owner.addComponent<Recorder>();
    frame();
    recorder.startSequence(guardedWait(&destroyed, &finished));
    frame();
    EXPECT_EQ(destroyed, 0);
    owner.destroy();
    frame();
    EXPECT_EQ(destroyed, 1) << "the suspended sequence's locals are destroyed with the component";
    EXPECT_FALSE(finished);
}

// Waits first for time, then for a condition that the test controls through the counter. The
// lambda copies the pointer, not the number, so each poll sees the current value.
Sequence inner(Recorder& recorder, int* steps) {
    co_await wait(0.5);
    ++*steps;
    co_await until([steps] { return *steps >= 2; });
    recorder.mark();
}

Sequence outer(Recorder& recorder, int* steps) {
    co_await inner(recorder, steps);
    recorder.mark();
    co_await inner(recorder, steps);  // condition already true after its wait
    recorder.mark();
}

TEST_F(SequenceTest, NestedSequencesRunToCompletionInsideTheirParent) {
    int steps = 0;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(outer(recorder, &steps));
    for (int i = 0; i < 40; ++i) frame();  // 0.5 s elapses at frame 31
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(recorder.marks.empty()) << "inner waits for its condition";
    steps = 2;
    frame();
    ASSERT_EQ(recorder.marks.size(), 2U) << "inner and outer resume in the same frame";
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(recorder.marks.size(), 4U);
    EXPECT_EQ(recorder.runningSequences(), 0U);
}

// A minimal operation: having isDone() is enough for a sequence to await it. It holds a pointer so
// that a flag changed after the await began is still noticed.
struct Polled {
    const bool* flag;
    bool isDone() const { return *flag; }
};

Sequence awaitOperation(Recorder& recorder, const bool* flag) {
    co_await Polled{flag};
    recorder.mark();
}

// Started in frame 1 and polled in vain in frames 2 and 3. The flag is set between frames, so the
// poll in frame 4 is the first to see it.
TEST_F(SequenceTest, OperationsAreAwaitedByPollingOncePerFrame) {
    bool ready = false;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(awaitOperation(recorder, &ready));
    frame();
    frame();
    EXPECT_TRUE(recorder.marks.empty());
    ready = true;
    frame();
    EXPECT_EQ(recorder.marks, (std::vector<std::uint64_t>{4}));
}

Sequence throwing(Recorder& recorder) {
    co_await nextFrame();
    recorder.mark();
    throw std::runtime_error("broken");
}

// The first sequence marks in frame 2 and then throws. The second waits three frames and marks in
// frame 4, so two marks show that the throw did not take its neighbour along.
TEST_F(SequenceTest, AnExceptionEndsOnlyItsSequence) {
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(throwing(recorder));
    recorder.startSequence(waitThenMark(recorder, 0.05));
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(recorder.marks.size(), 2U);
    EXPECT_EQ(recorder.runningSequences(), 0U);
}

Sequence restartWithFadeOut(Recorder& recorder, int* stale) {
    co_await nextFrame();
    // The pattern of a script that cancels what it had scheduled and schedules something new instead.
    recorder.stopAllSequences();
    // A running coroutine carries on after being stopped until it next suspends, so this start
    // still happens. It must come after the stop, which would otherwise cancel the new sequence
    // too.
    recorder.startSequence(waitThenMark(recorder, 0.05));
    co_await nextFrame();
    ++*stale;  // stopped above: never reached
}

// Never returns, so it runs until it is stopped or its owner goes. The wait inside the loop is
// what hands control back to the frame.
Sequence countFrames(int* frames) {
    while (true) {
        co_await nextFrame();
        ++*frames;
    }
}

TEST_F(SequenceTest, StoppingFromInsideASequenceKeepsTheOnesStartedAfterwards) {
    int stale = 0;
    int otherFrames = 0;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    // Start order matters here: this sequence resumes first in frame 2 and stops the counting one
    // before that has counted a single frame.
    recorder.startSequence(restartWithFadeOut(recorder, &stale));
    recorder.startSequence(countFrames(&otherFrames));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(stale, 0) << "the stopping sequence itself is stopped";
    EXPECT_EQ(otherFrames, 0) << "a sequence that was running when the stop came is stopped";
    EXPECT_EQ(recorder.marks.size(), 1U) << "the sequence started after the stop runs to its end";
    EXPECT_EQ(recorder.runningSequences(), 0U);
}

Sequence waitOnBrokenCondition(Recorder& recorder) {
    // The return type has to be spelled out, because a lambda that only throws would be deduced to
    // return void and could not serve as a condition. The exception arises while the condition is
    // evaluated, not in a statement of the coroutine's own.
    co_await until([]() -> bool { throw std::runtime_error("broken condition"); });
    recorder.mark();
}

Sequence awaitBrokenChild(Recorder& recorder) {
    co_await waitOnBrokenCondition(recorder);
    recorder.mark();
}

// Only the healthy third sequence may leave a mark. The other two end at their await, one directly
// and one through its child.
TEST_F(SequenceTest, AConditionThatThrowsEndsOnlyItsSequence) {
    testing::LogCapture log;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(waitOnBrokenCondition(recorder));
    recorder.startSequence(awaitBrokenChild(recorder));
    recorder.startSequence(waitThenMark(recorder, 0.05));
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(frame());
    // The broken one ends, and so does the parent of a broken child, as after a throw inside a child.
    EXPECT_EQ(recorder.marks.size(), 1U);
    EXPECT_EQ(recorder.runningSequences(), 0U);
    EXPECT_TRUE(log.contains("broken condition"));
}

// The three ways a child fails: in its body before it first waits, in its body after a wait, in what it waits for.
Sequence throwAtOnce() {
    // The co_return below is never reached, but it makes this function a coroutine. Without it the
    // throw would happen in the plain call that creates the child, before there was anything to
    // await.
    throw std::runtime_error("failed at once");
    co_return;
}

Sequence throwAfterAFrame() {
    co_await nextFrame();
    throw std::runtime_error("failed after a frame");
}

Sequence throwInCondition() {
    co_await nextFrame();
    co_await until([]() -> bool { throw std::runtime_error("failed in its condition"); });
}

using ChildFactory = Sequence (*)();

// Holds a function rather than a Sequence, so that each use creates a fresh child.
struct FailingChild {
    ChildFactory make;
    const char* message;
};

constexpr FailingChild kFailingChildren[] = {
    {throwAtOnce, "failed at once"},
    {throwAfterAFrame, "failed after a frame"},
    {throwInCondition, "failed in its condition"},
};

// The second wait stands after the try block because C++ forbids co_await inside a handler.
// Resuming from it also proves that the parent is still scheduled after its catch. Exactly one
// mark is right: a second would mean the await returned normally.
Sequence catchChild(Recorder& recorder, ChildFactory make, std::string* caught) {
    try {
        co_await make();
        recorder.mark();  // the child did not finish: never reached
    } catch (const std::runtime_error& error) {
        *caught = error.what();
    }
    co_await nextFrame();
    recorder.mark();
}

// The fixture's clock runs on from case to case while each case has a new scene, so the number of
// marks is compared and not their frames.
TEST_F(SequenceTest, AParentCatchesItsChildsFailureAtTheAwaitAndGoesOn) {
    for (const FailingChild& child : kFailingChildren) {
        testing::LogCapture log;
        Scene local{"case", nullptr, time};
        auto& recorder = local.world().addChild("r").addComponent<Recorder>();
        std::string caught;
        time.beginFrame(1.0 / 60);
        local.update();
        recorder.startSequence(catchChild(recorder, child.make, &caught));
        for (int i = 0; i < 4; ++i) {
            time.beginFrame(1.0 / 60);
            local.tickSequences(FramePhase::Update);
        }
        EXPECT_EQ(caught, child.message);
        EXPECT_EQ(recorder.marks.size(), 1U) << child.message << ": the parent goes on after its catch, only there";
        EXPECT_EQ(recorder.runningSequences(), 0U) << child.message;
        EXPECT_FALSE(log.containsAtLeast(LogLevel::Error)) << child.message << ": a caught failure is not reported";
    }
}

Sequence awaitChild(Recorder& recorder, ChildFactory make) {
    co_await make();
    recorder.mark();  // never reached when the child fails
}

// Adds one more level, so a failure must pass through two awaits before it leaves the outermost
// sequence.
Sequence awaitGrandchild(Recorder& recorder, ChildFactory make) {
    co_await awaitChild(recorder, make);
    recorder.mark();
}

// Counts lines at exactly Error level, and a line that holds the text twice counts once. This lets
// a test tell one report from a repeated report at each level.
std::size_t linesWith(const testing::LogCapture& log, std::string_view text) {
    std::size_t count = 0;
    for (const auto& line : log.lines()) {
        if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++count;
    }
    return count;
}

// The failures start one and two levels below the sequences that were started, yet each message
// may appear in one error line only. The counting sequence is the one still running, with one
// count for each of the five frames.
TEST_F(SequenceTest, AnUncaughtChildFailureEndsEveryParentAboveItAndIsReportedOnce) {
    testing::LogCapture log;
    int otherFrames = 0;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(awaitChild(recorder, throwAfterAFrame));
    recorder.startSequence(awaitGrandchild(recorder, throwInCondition));
    recorder.startSequence(countFrames(&otherFrames));
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(frame());
    EXPECT_TRUE(recorder.marks.empty()) << "no code after a failed await runs, at any level";
    EXPECT_EQ(recorder.runningSequences(), 1U) << "both failing sequences ended";
    EXPECT_EQ(otherFrames, 5) << "the other sequence and the frame loop go on";
    EXPECT_EQ(linesWith(log, "failed after a frame"), 1U);
    EXPECT_EQ(linesWith(log, "failed in its condition"), 1U);
}

// All levels mark on the same recorder, so a mark from one of the levels in between would show up
// as an extra entry.
Sequence catchGrandchild(Recorder& recorder, std::string* caught) {
    try {
        co_await awaitGrandchild(recorder, throwAfterAFrame);
    } catch (const std::runtime_error& error) {
        *caught = error.what();
    }
    recorder.mark();
}

// The child throws in frame 2 and the mark carries that number too, so the failure climbs through
// all levels within a single tick.
TEST_F(SequenceTest, AGrandchildsFailureReachesTheFirstLevelThatCatchesIt) {
    testing::LogCapture log;
    std::string caught;
    auto& recorder = scene.world().addChild("r").addComponent<Recorder>();
    frame();
    recorder.startSequence(catchGrandchild(recorder, &caught));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(caught, "failed after a frame");
    EXPECT_EQ(recorder.marks, (std::vector<std::uint64_t>{2})) << "only the catching level goes on, at once";
    EXPECT_FALSE(log.containsAtLeast(LogLevel::Error));
}

Sequence guardedChild(int* destroyed) {
    Guard guard{destroyed};
    co_await wait(10);
}

// Catches everything, so a cancellation carried out by throwing into the child would be noticed.
// Destroying the suspended coroutines runs the guard's destructor but enters no handler and no
// later statement.
Sequence catchAnything(int* destroyed, bool* caught, bool* finished) {
    try {
        co_await guardedChild(destroyed);
    } catch (...) {
        *caught = true;
    }
    *finished = true;
}

TEST_F(SequenceTest, AChildCancelledWithItsOwnerIsNotAFailure) {
    testing::LogCapture log;
    int destroyed = 0;
    bool caught = false;
    bool finished = false;
    Node& owner = scene.world().addChild("owner");
    auto& recorder = owner.addComponent<Recorder>();
    frame();
    recorder.startSequence(catchAnything(&destroyed, &caught, &finished));
    frame();
    owner.destroy();
    frame();
    EXPECT_EQ(destroyed, 1) << "the child's locals go with the owner";
    EXPECT_FALSE(caught) << "a cancellation reaches no catch";
    EXPECT_FALSE(finished);
    EXPECT_FALSE(log.containsAtLeast(LogLevel::Warning));
}

}  // namespace
}  // namespace beatfall
