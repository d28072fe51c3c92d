#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

class HeadlessBackendTest : public ::testing::Test {
protected:
    EngineOptions options() {
        EngineOptions result;
        result.paths.dataDir = dataDir.path();
        return result;
    }

    testing::TempDir dataDir;
    Engine engine{options()};
    HeadlessBackend backend{engine};
};

// A length of time worked out by the caller (what is left of a song, a time-out) can come out negative or not a
// number; it must mean "no frames", not a count that wraps round to billions.
TEST_F(HeadlessBackendTest, ANegativeOrUnknownLengthOfTimeRunsNoFrames) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (double seconds : {-1.0, -1e-9, nan, -infinity}) {
        backend.runFor(seconds);
        EXPECT_EQ(backend.framesSimulated(), 0U) << "runFor(" << seconds << ")";
        int checks = 0;
        // Holds from its fifth check on: a wrapped-round limit would step until then and report success.
        const bool held = backend.runUntil([&] { return ++checks > 4; }, seconds);
        EXPECT_FALSE(held) << "runUntil(…, " << seconds << ")";
        EXPECT_EQ(backend.framesSimulated(), 0U) << "runUntil(…, " << seconds << ")";
    }
    backend.runFor(1.0);
    EXPECT_EQ(backend.framesSimulated(), 60U);
    EXPECT_TRUE(backend.runUntil([&] { return backend.framesSimulated() >= 70; }, 1.0));
    EXPECT_EQ(backend.framesSimulated(), 70U);
}

// A stalled frame: the song and the input clock move on by all of it, the game is told of a capped frame, and a
// scripted press keeps the instant it was given.
TEST_F(HeadlessBackendTest, AStalledFrameMovesTheSongAndTheInputClockByAllOfIt) {
    auto song = engine.mixer().createSource();
    song->setClip(std::make_shared<const AudioClip>("song", 1, 8000, std::vector<float>(8000 * 5)));
    song->play();
    backend.step();
    const double before = backend.instant();
    backend.touchDown(3, {10, 10}, before + 0.2);
    backend.step(0.5);
    EXPECT_DOUBLE_EQ(backend.instant(), before + 0.5);
    EXPECT_NEAR(song->time(), 1.0 / 60.0 + 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(engine.time().frameTime(), Time::kMaxFrameSeconds);
    ASSERT_EQ(engine.input().touchCount(), 1);
    EXPECT_DOUBLE_EQ(engine.input().touch(0).time, before + 0.2);
    EXPECT_DOUBLE_EQ(engine.input().frameInstant(), before + 0.5);
}

}  // namespace
}  // namespace beatfall
