/*
 * Shows the stored player settings in a panel and turns button presses into changes of them. Every
 * edit goes through change(), which writes, announces and then redraws from the store, so the
 * views hold no settings of their own. Rebinding is a small state kept in rebindLanes_ and
 * rebindLane_: startRebinding() sets it, update() waits for a key, stopRebinding() ends it. The
 * calibration takes the panel's place while it is open and brings it back through its onClose.
 */
#include "settings/SettingsPanelScript.h"

#include <exception>
#include <string>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/runtime/Engine.h"
#include "game/EnginePlayerSettings.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "settings/CalibrationPanelScript.h"

namespace beatfall {
namespace {

constexpr Color kOnColor = Color::rgb255(0, 200, 140);
constexpr Color kOffColor = Color::rgb255(90, 80, 130);
constexpr Color kKeyColor = Color::rgb255(60, 50, 120);

}  // namespace

void SettingsPanelScript::open() {
    if (panel != nullptr) panel->setActive(true);
    refresh();
}

// The calibration goes before the panel is hidden, because its onClose is bound to open(), which
// would show the panel again if it ran last. onClose comes at the end, when nothing of the panel
// is left showing.
void SettingsPanelScript::close() {
    stopRebinding();
    if (calibration != nullptr && calibration->isOpen()) calibration->close();
    if (panel != nullptr) panel->setActive(false);
    if (onClose) onClose();
}

bool SettingsPanelScript::isOpen() const {
    return (panel != nullptr && panel->activeInHierarchy()) || (calibration != nullptr && calibration->isOpen());
}

// The one path for edits. A throw from reading, writing or announcing ends in the log and a toast,
// and does not reach the caller. The redraw runs in both cases, so after a failure the views are
// read again from the settings.
void SettingsPanelScript::change(const std::function<void(PlayerSettings&)>& write) {
    try {
        PlayerSettings settings = EnginePlayerSettings::of(engine());
        write(settings);
        EnginePlayerSettings::changed(engine());
    } catch (const std::exception& error) {
        Log::error("a setting was not saved: ", error.what());
        engine().platform().toast(PlayerTexts::kSettingNotSaved);
    }
    refresh();
}

// The step is added to the value read inside change(), not to the text on screen. No limit is
// applied here or in the volume steps: a volume of 95 with a step of 10 hands 105 to the setter.
void SettingsPanelScript::changeOffset(int deltaMs) {
    change([deltaMs](PlayerSettings& settings) { settings.setAudioOffsetMs(settings.audioOffsetMs() + deltaMs); });
}

void SettingsPanelScript::changeMusicVolume(int delta) {
    change([delta](PlayerSettings& settings) { settings.setMusicVolume(settings.musicVolume() + delta); });
}

void SettingsPanelScript::changeEffectsVolume(int delta) {
    change([delta](PlayerSettings& settings) { settings.setEffectsVolume(settings.effectsVolume() + delta); });
}

void SettingsPanelScript::flip(Toggle toggle) {
    change([toggle](PlayerSettings& settings) {
        switch (toggle) {
            case Toggle::KeyLabels: settings.setKeyLabels(!settings.keyLabels()); break;
            case Toggle::Fullscreen: settings.setFullscreen(!settings.fullscreen()); break;
            case Toggle::TimingBar: settings.setTimingBar(!settings.timingBar()); break;
            case Toggle::LaneShapes: settings.setLaneShapes(!settings.laneShapes()); break;
        }
    });
}

void SettingsPanelScript::startRebinding(int lanes, int laneFromLeft) {
    // A lane count other than 0 is what marks a rebinding as running, so lanes must not be 0.
    // Calling this again while waiting just moves the wait to the other lane.
    rebindLanes_ = lanes;
    rebindLane_ = laneFromLeft;
    // Keys held as lanes' fingers (over the paused play) would swallow the new key: they come back afterwards.
    engine().keyPoints().clear();
    refresh();
}

void SettingsPanelScript::stopRebinding() {
    // close() and openCalibration() call this without asking first, so with nothing waiting it
    // must not announce a change.
    if (rebindLanes_ == 0) return;
    rebindLanes_ = 0;
    // The play puts its lane keys back, the new one among them.
    EnginePlayerSettings::changed(engine());
    refresh();
}

void SettingsPanelScript::openCalibration() {
    stopRebinding();
    if (calibration == nullptr) return;
    if (panel != nullptr) panel->setActive(false);
    // Coming back runs open(), whose refresh() shows an offset the calibration may have changed.
    calibration->onClose = [this] { open(); };
    calibration->open();
}

void SettingsPanelScript::update() {
    const Input& input = engine().input();
    if (calibration != nullptr && calibration->isOpen()) {
        if (input.backPressed()) calibration->close();
        // The return keeps one press of the back key from closing both the calibration and the
        // panel.
        return;
    }
    if (panel == nullptr || !panel->activeInHierarchy()) return;
    if (isRebinding()) {
        if (input.backPressed()) {
            stopRebinding();
            return;
        }
        for (const std::string& key : input.keysPressed()) {
            // Other keys are passed over and the wait goes on; the first lane key found ends it.
            if (!LaneKeys::isLaneKey(key)) continue;
            const int lanes = rebindLanes_;
            const int lane = rebindLane_;
            // change() catches a failed store, so the rebinding ends either way. The redraw inside
            // it still shows the lane as waiting, and stopRebinding() draws it once more with its
            // key name.
            change([&](PlayerSettings& settings) { settings.bindLaneKey(lanes, lane, key); });
            stopRebinding();
            return;
        }
        return;
    }
    if (input.backPressed()) close();
}

void SettingsPanelScript::showToggle(Toggle toggle, bool on) {
    // The enum's value is the index, so the layout must fill toggles in the order of Toggle. A
    // fifth value would need a larger array, or at() throws.
    Node* button = toggles.at(static_cast<std::size_t>(toggle));
    if (button == nullptr) return;
    if (button->sprite) button->sprite->color = on ? kOnColor : kOffColor;
    if (Node* caption = button->find("Caption")) caption->label->text = on ? PlayerTexts::kOn : PlayerTexts::kOff;
}

void SettingsPanelScript::refresh() {
    const PlayerSettings settings = EnginePlayerSettings::of(engine());
    if (offsetValue != nullptr) {
        offsetValue->label->text = PersianDigits::signedOf(settings.audioOffsetMs());
    }
    if (musicValue != nullptr) musicValue->label->text = PersianDigits::of(settings.musicVolume()) + "٪";
    if (effectsValue != nullptr) effectsValue->label->text = PersianDigits::of(settings.effectsVolume()) + "٪";
    const LaneKeys keys = settings.laneKeys();
    for (int lanes = LaneKeys::kMinLanes; lanes <= LaneKeys::kMaxLanes; ++lanes) {
        const std::vector<std::string>& names = keys.keysFor(lanes);
        // Indexed by the lane count itself, so the slots below kMinLanes are not read here.
        const std::vector<Node*>& buttons = keyButtons.at(static_cast<std::size_t>(lanes));
        // Stops at the shorter of the two lists, so a lane count with no buttons bound draws
        // nothing. A button that is in the list must not be null.
        for (std::size_t lane = 0; lane < buttons.size() && lane < names.size(); ++lane) {
            // With rebindLanes_ 4 and rebindLane_ 2, just the third button from the left in the
            // four-lane row turns gold and shows "?".
            const bool waiting = rebindLanes_ == lanes && rebindLane_ == static_cast<int>(lane);
            if (buttons[lane]->sprite) buttons[lane]->sprite->color = waiting ? PanelLook::kGold : kKeyColor;
            if (Node* caption = buttons[lane]->find("Caption")) caption->label->text = waiting ? "?" : names[lane];
        }
    }
    if (keyHint != nullptr) keyHint->setActive(isRebinding());
    showToggle(Toggle::KeyLabels, settings.keyLabels());
    showToggle(Toggle::Fullscreen, settings.fullscreen());
    showToggle(Toggle::TimingBar, settings.timingBar());
    showToggle(Toggle::LaneShapes, settings.laneShapes());
}

}  // namespace beatfall
