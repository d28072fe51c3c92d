#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "level/rules/CountIn.h"

namespace beatfall {

class Animator;
class PlayPace;
class Node;

// The big circle in the middle of the play field: it carries the play button before the first step, counts the
// player in on the level's starter beats (3, 2, 1), pulses on secondary beats, comes back between steps, offers to
// go on after the last rewarded step and counts down when play resumes. Pulses follow the main audio's pitch.
class StarterCircleCanvasScript : public Component {
public:
    static constexpr float kPrimaryRatio = 1.15F;
    static constexpr float kSecondaryRatio = 1.06F;
    static constexpr float kPeakSeconds = 0.17F;
    static constexpr float kBackSeconds = 0.34F;
    static constexpr float kVanishSeconds = CountIn::kVanishSeconds;
    static inline const char* const kPulseClip = "starterPulse";

    void start() override;

    // One count-in beat: pulses and shows 3 − index; the last one shrinks the circle away and hides it.
    void OnPrimarryStarterBeat(bool isLast, int index);
    void OnSecendryStarterBeat();
    // Brings the circle back with or without the play button, the end-game button and a text.
    void showAgain(bool hasPlayButton, bool haseEndGameButton, std::optional<std::string> des = std::nullopt);
    void playButtonClicked();
    void hide();
    // The circle is on screen (its root is active).
    bool isShowing() const;

    // ---- bound by the screen layout ----
    const PlayPace* pace = nullptr;  // the song's pitch scales the pulses; pitch 1 without it
    Node* counterCircle = nullptr;         // the circle that pulses
    Node* numberText = nullptr;            // the count-in number (a label)
    Node* playButton = nullptr;            // starts play (the layout binds its click)
    Node* endGameCircleImage = nullptr;    // ends the level at the final prompt (the layout binds its click)
    Node* description = nullptr;           // the prompt text (a label)

    // ---- state ----
    Animator* anim = nullptr;  // of counterCircle, found (or made) at start
    std::vector<Keyframe> keys;
    AnimationCurve curve;

private:
    void changeSizeEvent(bool isLastAnim, float ratio);
    float mainAudioPitch() const;
    Animator& animator();
    Sequence hideAfter(double seconds);
    void setNumberAlpha(float alpha);
};

}  // namespace beatfall
