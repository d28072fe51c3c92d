#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "level/CircleFactory.h"
#include "play/InGameTotalScoreScript.h"
#include "support/ScreenHarness.h"

namespace beatfall {

class CameraScript;
class CircleScript;
class Node;
class ScoreCircleScript;

namespace testing {

// A small play field for note circles on the headless engine: the real play controller (waiting, not playing, so
// the test releases circles itself), the event bus, the running score, one miss flash per lane and the circle
// templates, on a 9:16 screen (W = 5.625, H = 10).
class CircleTestScreen {
public:
    explicit CircleTestScreen(std::int32_t difficulty = 1, double frameSeconds = 1.0 / 64.0);
    ~CircleTestScreen();

    ScreenHarness& harness() { return harness_; }
    CameraScript& camera() { return *camera_; }
    InGameTotalScoreScript& total() { return *total_; }
    const CircleFactory::Template& circles() const { return template_; }
    Node* warning(int laneFromRight) const;

    // Takes a circle from the controller's pool and starts it above a lane (index from the left), as the
    // controller releases one.
    CircleScript& release(int laneIndex, float lineDuration = 0);
    void step(int frames = 1);
    // Steps until the condition holds; false if it did not within the time.
    bool stepUntil(const std::function<bool()>& condition, double maxSeconds = 10);
    void setPitch(double pitch);

    // Floating scores now on the field (not the template).
    std::vector<ScoreCircleScript*> scoreCircles();
    // Live copies under a template's parent (not the template itself), by node name.
    std::vector<Node*> copiesNamed(const char* name);

private:
    void build(Scene& scene);

    ScreenHarness harness_;
    CameraScript* camera_ = nullptr;
    InGameTotalScoreScript* total_ = nullptr;
    CircleFactory::Template template_;
    Node* warnings_[6] = {};
};

}  // namespace testing
}  // namespace beatfall
