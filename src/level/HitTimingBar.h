#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace beatfall {

class HitTimingSource;
class Node;

// The optional hit-timing bar: a thin bar at the foot of the lane pads with a mark for each of the last 20 hits,
// left of the centre line for early, right for late, ±kRangeMs at its ends; the newest mark is the brightest and
// the last hit's milliseconds show beside the bar. Shown while the player's setting is on.
class HitTimingBar : public Component {
public:
    static constexpr int kMarks = 20;
    static constexpr float kRangeMs = 150;
    // Within this, a hit is on time and its mark is green.
    static constexpr float kOnTimeMs = 35;
    static constexpr float kBarY = -4.8F;
    static constexpr float kBarHeight = 0.16F;

    explicit HitTimingBar(std::shared_ptr<HitTimingSource> source);
    ~HitTimingBar() override;

    void start() override;
    void update() override;

    // The marks, newest first, in milliseconds; for tests.
    std::vector<float> recentMs() const;
    Node* bar() const { return bar_; }

private:
    void readSetting();
    void place();

    std::shared_ptr<HitTimingSource> source_;
    std::vector<float> incoming_;
    std::array<float, kMarks> offsets_{};
    int count_ = 0;
    int newest_ = -1;
    Node* bar_ = nullptr;
    Node* lastLabel_ = nullptr;
    std::array<Node*, kMarks> marks_{};
    float halfWidth_ = 1;
    std::uint64_t revision_ = 0;
};

}  // namespace beatfall
