#include "app/RandomPlayer.h"

#include "level/CameraScript.h"

namespace beatfall {

namespace {
// About three taps a second at 60 frames a second.
constexpr int kFramesPerTap = 20;
}  // namespace

RandomPlayer::RandomPlayer(int stepsWanted, std::uint64_t seed) : AutoPlayer(stepsWanted), random_(seed) {}

void RandomPlayer::planTouches(CameraScript&, std::int32_t) {
    const std::vector<float>& lanes = CameraScript::randomLevels();
    if (lanes.empty() || random_.range(0, kFramesPerTap) != 0) return;
    pressLane(lanes[static_cast<std::size_t>(random_.range(0, static_cast<int>(lanes.size())))]);
}

}  // namespace beatfall
