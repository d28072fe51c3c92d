#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "level/PlayDriver.h"
#include "play/rules/BoosterFlow.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/Replay.h"

namespace beatfall {

class AudioSource;
class CameraScript;
class Mixer;
class Platform;

// Watching a replay on the play screen: the replay's presses and lifts come down on the lanes at their moments of
// the song clock, its choices (the play button, the resume after a failure, the end) are taken as they were, and
// its boosters are in force without being spent. The play's frames run on the replay's own frame step (the backend
// is asked for it) and its song on a mixer of its own moved by exactly that step, so that the watched play is the
// very play ReplayJudge computes; an audible copy of the song follows that clock on the engine's mixer.
//
// It stands in for the failure dialog and the booster panel (they are asked nothing) and hands the lane buttons
// its own touches, so the player's lane touches do nothing; pause and leave work as in a play.
class ReplayWatch : public Component, public PlayDriver, public FailureFlow, public BoosterFlow {
public:
    static constexpr const char* kNodeName = "ReplayWatch";
    // How long a failure stands before the recorded answer is taken, in game seconds.
    static constexpr double kFailureStandsSeconds = 1.2;

    // Before the controller starts: its song goes on `songMixer`, its failure and booster hand-overs through this.
    ReplayWatch(Replay replay, CameraScript& camera, std::shared_ptr<Mixer> songMixer);
    ~ReplayWatch() override;

    // The frame step the replay's play is judged on (the headless backend's for a replay that names none).
    static double frameStepOf(const Replay& replay);
    // The mixer a watched play's song must be made on (the controller's songMixer).
    static std::shared_ptr<Mixer> makeSongMixer();

    void start() override;
    void restorePlayStart() override;
    void update() override;
    void onDestroy() override;

    // ---- PlayDriver ----
    void beginPlayFrame() override;
    const Input& laneInput() const override { return lanes_; }
    double inputInstant() const override { return instant_; }

    // ---- FailureFlow: the dialog is not shown, the recorded answer is taken ----
    void setFailureText(const std::string& text) override;
    void showFailure(float delay, std::int32_t resumePrice) override;

    // ---- BoosterFlow: nothing is chosen or spent; the looks are the panel's ----
    bool isBoosterSelected(BoosterKind) override { return false; }
    void spendBooster(BoosterKind) override {}
    void hideBoosterPanel() override;
    void showFastPlayVisuals(bool shown) override;
    void showShieldSeconds(int seconds) override;
    void removeShieldEffect() override;

    const Replay& replay() const { return replay_; }
    // The replay's events are all taken and its end reached (the results show).
    bool isOver() const { return over_; }

private:
    const Replay::Event* nextEvent() const;
    bool nextIsChoice(Replay::ChoiceKind kind) const;
    void takeChoices();
    void pressPlay();
    void answerFailure();
    void end();
    void putDownLaneEvents();
    void laneEvent(const Replay::Event& event, double instant);
    void followWithHeardSong();

    Replay replay_;
    CameraScript& camera_;
    std::shared_ptr<Mixer> songMixer_;
    FailureFlow* failureDialog_ = nullptr;
    BoosterFlow* boosterPanel_ = nullptr;
    Input lanes_;
    double instant_ = 0;
    std::size_t next_ = 0;
    std::array<std::deque<int>, 7> fingersOnLane_{};
    int nextFingerId_ = 1;
    bool failed_ = false;
    double failureAnsweredAt_ = 0;
    bool over_ = false;
    std::unique_ptr<AudioSource> heard_;
    Platform* platform_ = nullptr;  // asked for the replay's frame step while the watch lasts
};

}  // namespace beatfall
