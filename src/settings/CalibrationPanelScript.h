#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "settings/rules/OffsetCalibration.h"

namespace beatfall {

class AudioSource;
class Node;
struct Touch;

// The calibration of the audio offset: a click track plays while the panel shows; each tap on the pad (a touch
// or click going down on it, or Space or Enter while no button has the keyboard's focus) is read on the track's
// clock at the moment it went down, not in the frame that sees it, and measured by OffsetCalibration. From 16 taps the suggestion shows with its spread, and the apply
// button stores it as the player's offset (applied at once); taps go on refining it up to 32.
class CalibrationPanelScript : public Component {
public:
    CalibrationPanelScript();
    ~CalibrationPanelScript() override;
    void open();
    void close();
    bool isOpen() const;
    // Stores the suggestion and starts measuring afresh with the new offset.
    void apply();
    void startAgain();

    // A tap at a moment of the input clock during this frame, as the pad takes it.
    void tapAt(double instant);
    const OffsetCalibration& calibration() const { return calibration_; }
    AudioSource* clickTrack() const { return clicks_.get(); }

    std::function<void()> onClose;
    Node* panel = nullptr;
    Node* pad = nullptr;
    Node* padFlash = nullptr;
    Node* countLabel = nullptr;
    Node* suggestionLabel = nullptr;
    Node* currentLabel = nullptr;
    Node* applyButton = nullptr;

    void update() override;
    void onDestroy() override;

private:
    bool onPad(const Touch& touch) const;
    // The click track's clock at a moment of the input clock: read now and taken back by the time since then, as
    // the track plays at its own pace (a tap just before the loop came round reads a little below 0, by its click).
    double clickTimeAt(double instant) const;
    void show();

    std::unique_ptr<AudioSource> clicks_;
    OffsetCalibration calibration_{0, 0.5};
    std::optional<OffsetCalibration::Suggestion> suggestion_;
    float flash_ = 0;
};

}  // namespace beatfall
