#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlayResult.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/audio/AudioClip.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

class CameraScript;

// A player that is not a person, for `beatfall autoplay`, end-to-end tests and benchmarks: a component on the play
// screen that touches lanes through the engine's input, exactly where a finger would. It presses the play button,
// plays until the wanted number of steps (or, with 0, until the final prompt or the tutorial's end) and then says
// it is finished. What it touches is up to the kind of player.
class AutoPlayer : public Component {
public:
    // "perfect", "none" or "random:SEED"; throws std::invalid_argument for anything else.
    static AutoPlayer& addTo(Node& node, std::string_view playerSpec, int stepsWanted);
    // The same on a node of its own in a built play screen.
    static AutoPlayer& joinPlayScreen(Scene& playScreen, std::string_view playerSpec, int stepsWanted);
    // Silence as long as the level plus one second, for a play without the song's audio; never longer than the
    // longest level (LevelLength) plus that second, whatever the level's endTime says.
    static std::shared_ptr<const AudioClip> silentClipFor(const MusicItem& level);

    explicit AutoPlayer(int stepsWanted);
    ~AutoPlayer() override;

    void start() override;
    void update() override;

    bool isFinished() const { return finished_; }
    // What the play has come to so far.
    AutoPlayResult result() const;
    int stepsPlayed() const { return stepsPlayed_; }

protected:
    // Called every frame after the play's own scripts, for the next frame: `nextClock` is the song time that frame
    // will read, so a touch made now lands in the first frame whose clock has reached its moment.
    virtual void planTouches(CameraScript& camera, std::int32_t nextClock) = 0;

    // A finger down at a lane's button (lane x in world units), lifted once the clock reaches `liftAt`
    // (or in the next frame, for a tap).
    void pressLane(float laneX, std::int32_t liftAt = 0);
    void tapScreen(Vec2 screen);
    CameraScript* camera() const { return camera_; }

private:
    struct Finger {
        int id;
        Vec2 screen;
        std::int32_t liftAt;
        bool tap;
    };
    void liftFingers(std::int32_t nextClock);
    void followSteps();
    void pressPlayButton();
    std::int32_t predictNextClock() const;

    int stepsWanted_;
    int stepsPlayed_ = 0;
    bool wasLevelEnded_ = false;
    bool finished_ = false;
    bool playPressPending_ = false;
    int nextFingerId_ = 100;
    CameraScript* camera_ = nullptr;
    std::vector<Finger> fingers_;
};

}  // namespace beatfall
