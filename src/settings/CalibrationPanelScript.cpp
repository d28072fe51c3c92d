/*
 * Measures the player's audio offset by comparing taps with a looping click track. open makes the
 * sound source and startAgain begins a round with no taps and the track at its start. update turns
 * pad touches and key presses into tapAt calls, which feed the calibration and renew the
 * suggestion. apply saves that suggestion and starts another round. Labels and the button change
 * only in show, so each change of the measurement is followed by a call to it.
 */
#include "settings/CalibrationPanelScript.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/EnginePlayerSettings.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "settings/ClickTrack.h"

namespace beatfall {
namespace {

constexpr float kFlashSeconds = 0.18F;

}  // namespace

CalibrationPanelScript::CalibrationPanelScript() = default;
CalibrationPanelScript::~CalibrationPanelScript() = default;

void CalibrationPanelScript::open() {
    if (panel != nullptr) panel->setActive(true);
    // The source is made at the first opening and survives close, so later openings only restart
    // it.
    if (!clicks_) {
        clicks_ = engine().mixer().createSource();
        clicks_->setClip(ClickTrack::make());
        clicks_->setLoop(true);
        clicks_->setGroup(SoundGroup::Effects);
    }
    startAgain();
}

void CalibrationPanelScript::close() {
    if (clicks_) clicks_->stop();
    if (panel != nullptr) panel->setActive(false);
    // Called last, when the clicks have stopped and isOpen is already false for the callback.
    if (onClose) onClose();
}

bool CalibrationPanelScript::isOpen() const { return panel != nullptr && panel->activeInHierarchy(); }

void CalibrationPanelScript::startAgain() {
    calibration_.clear();
    suggestion_.reset();
    // The track starts from its first click, so the clock and the clicks agree from the first tap.
    if (clicks_) {
        clicks_->stop();
        clicks_->play();
    }
    show();
}

void CalibrationPanelScript::apply() {
    if (!suggestion_) return;
    try {
        EnginePlayerSettings::of(engine()).setAudioOffsetMs(suggestion_->offsetMs);
        EnginePlayerSettings::changed(engine());
    } catch (const std::exception& error) {
        Log::error("the audio offset was not saved: ", error.what());
        engine().platform().toast(PlayerTexts::kSettingNotSaved);
        // Leaving before startAgain keeps the taps and the suggestion, so the player can press
        // apply again.
        return;
    }
    startAgain();
}

// With the track at 2.500 s and a tap made 0.020 s before now, the result is 2.480 s. The source
// is not checked here, so callers must know that it exists.
double CalibrationPanelScript::clickTimeAt(double instant) const {
    return clicks_->time() - (engine().input().now() - instant);
}

void CalibrationPanelScript::tapAt(double instant) {
    if (!clicks_ || !clicks_->isPlaying()) return;
    // Once the full count is reached, further taps change nothing and do not flash the pad.
    if (calibration_.taps() >= OffsetCalibration::kFullTaps) return;
    // The track's clock carries the offset in use, with a sound device and without one.
    const int inUse = static_cast<int>(std::lround(engine().mixer().audioOffsetMs()));
    calibration_.tap(clickTimeAt(instant), inUse);
    suggestion_ = calibration_.suggestion();
    flash_ = kFlashSeconds;
    show();
}

bool CalibrationPanelScript::onPad(const Touch& touch) const {
    // Only the start of a touch counts, so holding or dragging a finger gives one tap.
    if (touch.phase != TouchPhase::Began || pad == nullptr || !pad->sprite) return false;
    const Canvas& canvas = engine().canvas();
    // The pad is treated as a circle as wide as its scaled sprite: width 200 at scale 1.5 gives a
    // radius of 150. Both points are compared in canvas coordinates.
    const float radius = pad->sprite->size.x * pad->worldScale().x / 2;
    return (canvas.screenToCanvas(touch.position) - canvas.positionOf(*pad)).length() <= radius;
}

void CalibrationPanelScript::update() {
    if (!isOpen()) return;
    const Input& input = engine().input();
    for (const Touch& touch : input.touches()) {
        if (onPad(touch)) tapAt(touch.time);
    }
    // Space and Enter tap, unless the keyboard's focus is on a button, which they press instead.
    if (engine().focusedButton() == nullptr) {
        const std::vector<std::string>& keys = input.keysPressed();
        // The loop uses an index because the key names and their times are parallel lists.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == "Space" || keys[i] == "Return") tapAt(input.keyTimes()[i]);
        }
    }
    if (flash_ > 0) {
        // The flash fades in a straight line, so 0.09 s left of 0.18 gives an alpha of 0.5.
        // Stopping at exactly 0 lets the last step write a fully clear pad before this block is
        // skipped.
        flash_ = std::max(0.0F, flash_ - static_cast<float>(scene().time().deltaTime()));
        if (padFlash != nullptr) padFlash->alpha = flash_ / kFlashSeconds;
    }
}

// Afterwards clicks_ is null, which tapAt, startAgain and close all check for.
void CalibrationPanelScript::onDestroy() { clicks_.reset(); }

void CalibrationPanelScript::show() {
    const int inUse = EnginePlayerSettings::of(engine()).audioOffsetMs();
    if (currentLabel != nullptr) currentLabel->label->text = PlayerTexts::currentOffset(PersianDigits::signedOf(inUse));
    if (countLabel != nullptr) {
        countLabel->label->text = PlayerTexts::taps(PersianDigits::of(calibration_.taps()),
                                                    PersianDigits::of(OffsetCalibration::kMinTaps));
    }
    if (suggestionLabel != nullptr) {
        // No suggestion has two meanings: with enough taps they were too scattered, with fewer the
        // line stays blank. At a minimum of 16, ten taps show nothing.
        if (suggestion_) {
            const auto spread = static_cast<std::int64_t>(std::lround(suggestion_->spreadMs));
            suggestionLabel->label->text =
                PlayerTexts::suggestion(PersianDigits::signedOf(suggestion_->offsetMs), "±" + PersianDigits::of(spread));
        } else if (calibration_.taps() >= OffsetCalibration::kMinTaps) {
            suggestionLabel->label->text = PlayerTexts::kTooScattered;
        } else {
            suggestionLabel->label->text.clear();
        }
    }
    if (applyButton != nullptr && applyButton->button) {
        // The button follows the same suggestion that apply tests, so it can be pressed only when
        // there is something to store.
        applyButton->button->interactable = suggestion_.has_value();
        applyButton->alpha = suggestion_ ? 1.0F : 0.4F;
    }
}

}  // namespace beatfall
