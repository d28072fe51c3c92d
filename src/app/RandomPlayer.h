#pragma once

#include <cstdint>

#include "app/AutoPlayer.h"
#include "engine/Random.h"

namespace beatfall {

// Taps random lanes at random moments from its own seed, so the game's own random choices stay as they were.
class RandomPlayer : public AutoPlayer {
public:
    RandomPlayer(int stepsWanted, std::uint64_t seed);

protected:
    void planTouches(CameraScript& camera, std::int32_t nextClock) override;

private:
    Random random_;
};

}  // namespace beatfall
