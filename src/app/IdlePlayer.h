#pragma once

#include "app/AutoPlayer.h"

namespace beatfall {

// Never touches a lane: it only presses play. Every circle is missed.
class IdlePlayer : public AutoPlayer {
public:
    using AutoPlayer::AutoPlayer;

protected:
    void planTouches(CameraScript&, std::int32_t) override {}
};

}  // namespace beatfall
