#pragma once

#include <cstdint>
#include <vector>

#include "app/AutoPlayer.h"

namespace beatfall {

// Touches every circle's lane at the circle's moment (the touch reaches the game in the first frame whose song clock
// has passed it), holds a held circle until its trail has passed, and answers the tutorial's hints once their first
// second is over.
class PerfectPlayer : public AutoPlayer {
public:
    using AutoPlayer::AutoPlayer;
    void start() override;

protected:
    void planTouches(CameraScript& camera, std::int32_t nextClock) override;

private:
    struct Note {
        float x;
        std::int32_t moment;
        std::int32_t holdEnd;
    };
    void answerHint(CameraScript& camera);

    std::vector<Note> notes_;
    bool answeredFirstHint_ = false;
    bool answeredSecondHint_ = false;
};

}  // namespace beatfall
