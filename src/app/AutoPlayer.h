#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlayResult.h"
#include "app/AutoPlayWatch.h"
#include "app/FailureChoice.h"
#include "engine/Component.h"
#include "engine/Vec2.h"
#include "engine/audio/AudioClip.h"
#include "level/rules/MusicItem.h"
#include "play/rules/BoosterKind.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/Replay.h"

namespace beatfall {

class CameraScript;
class Node;
class PlaySession;

// A player that is not a person, for `beatfall autoplay`, end-to-end tests and benchmarks: a component on the play
// screen that touches lanes through the engine's input, exactly where a finger would. It presses the play button,
// plays until the wanted number of steps (or, with 0, until the final prompt or the tutorial's end) and then says
// it is finished. What it touches is up to the kind of player.
//
// Told to follow the play through, it also goes on where a player would: at a failure it takes its choice in the
// failure dialog (the end, the coins or the video, as far as the dialog offers them; a play it cannot resume is
// over), and once the play is over it ends the game as the end button does and sees the results through: the
// count-up, then the gift collected.
class AutoPlayer : public Component, private PlayEventListener {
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
    void onDestroy() override;

    // At a failure, `onFail`; at the end, the results. Before the play starts.
    void followThrough(FailureChoice onFail);
    // Chooses these boosters on the booster panel, as its toggles do, before the first press of play. The play
    // stops with an error when one cannot be chosen (none in the wallet, or not offered on this difficulty).
    void chooseBoosters(std::vector<BoosterKind> boosters) { boostersWanted_ = std::move(boosters); }

    // The play is over (or, not followed through, stopped at its first failure).
    bool isFinished() const { return finished_; }
    // The play is over and, followed through, the results are seen through too (or the way to the menu taken).
    bool isThrough() const { return through_; }
    int resumes() const { return resumes_; }
    // What the play has come to so far.
    AutoPlayResult result() const;
    // The same, kept up to date every frame, readable after the play screen (and this player) is gone.
    std::shared_ptr<const AutoPlayWatch> watch() const { return watch_; }
    // Adds what the stores hold after a play: the wallet and the current song's best.
    static void addStoredFigures(AutoPlayResult& result);
    // The replay of the play as it stood when the play was over (what came after, the results, is not the play's).
    const Replay& replay() const { return replay_; }
    int stepsPlayed() const { return stepsPlayed_; }

protected:
    // Called every frame after the play's own scripts, for the next frame: `nextClock` is the song time that frame
    // will read, so a touch made now lands in the first frame whose clock has reached its moment.
    virtual void planTouches(CameraScript& camera, std::int32_t nextClock) = 0;

    // A finger down at a lane's button (lane x in world units), lifted once the clock reaches `liftAt`
    // (or in the next frame, for a tap). It comes down at the instant of this frame, or at the instant the song
    // clock reaches `pressAt` before the next frame (see instantOfClock).
    void pressLane(float laneX, std::int32_t liftAt = 0, std::int32_t pressAt = kNow);
    // The instant of the input clock at which the song clock reads `clock`, as the song plays now; never before
    // this frame's instant.
    double instantOfClock(std::int32_t clock) const;
    static constexpr std::int32_t kNow = INT32_MIN;
    void tapScreen(Vec2 screen);
    CameraScript* camera() const { return camera_; }

private:
    // Where a followed play stands beyond the notes.
    enum class Stage { Playing, Resuming, Ending, Results };

    struct Finger {
        int id;
        Vec2 screen;
        std::int32_t liftAt;
        bool tap;
    };
    // Steps are counted as the session reports their end: the controller's "ended" flag, read once a frame, can
    // drop and rise again between two reads when a step ends in its first frame.
    void onPlayEvent(const PlayEvent& event) override;
    void followPlay();
    void liftFingers(std::int32_t nextClock);
    void followSteps();
    void pressPlayButton();
    void takeBoosters();
    bool failedAgain() const;
    void playIsOver();
    // Each waits for what its tap brought about before the next.
    void followResume();
    void followEnding();
    void followResults();
    void tapButton(const Node& button);
    bool settling();
    std::int32_t predictNextClock() const;
    AutoPlayResult playFigures() const;
    void publish();
    // How much faster than the main song the clock runs (fast play).
    double clockScale() const;

    int stepsWanted_;
    std::vector<BoosterKind> boostersWanted_;
    int stepsPlayed_ = 0;
    bool finished_ = false;
    Replay replay_;
    bool through_ = false;
    bool following_ = false;
    FailureChoice onFail_ = FailureChoice::End;
    Stage stage_ = Stage::Playing;
    int failuresSeen_ = 0;
    int resumes_ = 0;
    bool tapped_ = false;
    bool endAsked_ = false;
    int settleFrames_ = 0;
    double waitedSeconds_ = 0;
    bool playPressPending_ = false;
    int nextFingerId_ = 100;
    CameraScript* camera_ = nullptr;
    std::shared_ptr<PlaySession> session_;  // kept while listening: the session may outlive the controller
    std::vector<Finger> fingers_;
    std::shared_ptr<AutoPlayWatch> watch_ = std::make_shared<AutoPlayWatch>();
};

}  // namespace beatfall
