#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

}  // namespace
}  // namespace beatfall
