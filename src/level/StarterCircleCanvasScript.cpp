/*
 * Drives the count-in circle with a single scale clip that is rebuilt for each pulse, its key
 * times divided by the song's pitch. showAgain readies the circle, playButtonClicked swaps the
 * prompt for the number, and the starter beats count down until the last one shrinks the circle
 * and a sequence hides it. The last beat also makes the number transparent, and showAgain gives it
 * back its colour.
 */
#include "level/StarterCircleCanvasScript.h"

#include <string>
#include <utility>

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/audio/AudioSource.h"
#include "game/PersianDigits.h"
#include "level/PlayPace.h"

namespace beatfall {

namespace {

void setShown(Node* node, bool shown) {
    if (node != nullptr) node->setActive(shown);
}

}  // namespace

void StarterCircleCanvasScript::start() { animator(); }

// Looked up on first use, so a beat that comes before start still finds an animator. Without a
// counterCircle the script's own node pulses.
Animator& StarterCircleCanvasScript::animator() {
    if (anim == nullptr) {
        Node& circle = counterCircle != nullptr ? *counterCircle : node();
        if (!circle.animator) circle.animator.emplace();
        anim = &*circle.animator;
    }
    return *anim;
}

float StarterCircleCanvasScript::mainAudioPitch() const {
    return pace != nullptr ? pace->songPitch() : 1.0F;
}

void StarterCircleCanvasScript::changeSizeEvent(bool isLastAnim, float ratio) {
    Animator& player = animator();
    // The pulse starts where the one it interrupts stands.
    const float current = player.values().scaleX;
    const float pitch = mainAudioPitch();
    // At pitch 2, a pulse from scale 1 with ratio 1.15 peaks at 1.15 after 0.085 s and is back at
    // 1 after 0.17 s. The peak grows from the current scale but the return is to exactly 1, so
    // interrupted pulses leave no lasting growth.
    keys = {{0, current},
            {kPeakSeconds / pitch, current * ratio},
            isLastAnim ? Keyframe{kVanishSeconds / pitch, 0} : Keyframe{kBackSeconds / pitch, 1}};
    curve.property = AnimatedProperty::Scale;
    curve.keys = keys;
    // The player is rewound to hold only this clip, rebuilt in the storage of the one it interrupts.
    player.rewind();
    AnimationClip& clip = player.onlyClip(kPulseClip);
    clip.curves.resize(1);
    clip.curves.front() = curve;
    clip.loop = false;
    player.play(kPulseClip);
}

void StarterCircleCanvasScript::OnPrimarryStarterBeat(bool isLast, int index) {
    changeSizeEvent(isLast, kPrimaryRatio);
    // Index 0 shows 3, index 1 shows 2 and index 2 shows 1.
    if (numberText != nullptr && numberText->label) numberText->label->text = PersianDigits::of(3 - index);
    if (!isLast) return;
    // The number goes at once, while the node stays active until the circle has had its time to
    // shrink.
    setNumberAlpha(0);
    startSequence(hideAfter(CountIn::vanishSeconds(mainAudioPitch())));
}

void StarterCircleCanvasScript::OnSecendryStarterBeat() { changeSizeEvent(false, kSecondaryRatio); }

Sequence StarterCircleCanvasScript::hideAfter(double seconds) {
    co_await wait(seconds);
    hide();
}

void StarterCircleCanvasScript::showAgain(bool hasPlayButton, bool haseEndGameButton, std::optional<std::string> des) {
    // A hide still pending from the last count-in must not take the circle away again.
    stopAllSequences();
    if (numberText != nullptr && numberText->label) {
        numberText->label->text = PersianDigits::of(4);
        numberText->label->color = Color::white();
    }
    node().setActive(true);
    // From a scale of 0, left by a vanish, the peak key is 0 as well: at pitch 1 the circle then
    // grows to 1 between 0.17 and 0.34 s.
    changeSizeEvent(false, kSecondaryRatio);
    setShown(playButton, hasPlayButton);
    setShown(numberText, !hasPlayButton);
    setShown(endGameCircleImage, haseEndGameButton);
    if (des) {
        if (description != nullptr && description->label) description->label->text = *des;
        setShown(description, true);
    } else {
        setShown(description, false);
    }
}

void StarterCircleCanvasScript::playButtonClicked() {
    setShown(playButton, false);
    setShown(endGameCircleImage, false);
    setShown(description, false);
    setShown(numberText, true);
}

void StarterCircleCanvasScript::hide() { node().setActive(false); }

bool StarterCircleCanvasScript::isShowing() const { return node().activeInHierarchy(); }

void StarterCircleCanvasScript::setNumberAlpha(float alpha) {
    if (numberText != nullptr && numberText->label) numberText->label->color.a = alpha;
}

}  // namespace beatfall
