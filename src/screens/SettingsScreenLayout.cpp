/*
 * Builds two panels under one root, the settings and the audio offset calibration, each in a
 * holder node that can be shown or hidden as a whole. The two scripts sit on the root; the
 * builders fill their node pointers and give the buttons lambdas that call back into them by
 * reference. buildPanels() leaves both holders hidden, so the caller must open the settings
 * script. The stand-alone screen does this itself over a backdrop, with leaving wired to the menu.
 */
#include "screens/SettingsScreenLayout.h"

#include <string>
#include <utility>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/LaneKeys.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "level/ColorUtils.h"
#include "screens/ScreenRoutes.h"
#include "screens/ViewKit.h"
#include "settings/CalibrationPanelScript.h"
#include "settings/SettingsPanelScript.h"

namespace beatfall {
namespace {

using Toggle = SettingsPanelScript::Toggle;

constexpr Color kSoft{1, 1, 1, 0.78F};
constexpr Color kStepColor = Color::rgb255(120, 90, 200);
constexpr Color kCalibrateColor = Color::rgb255(0, 150, 255);
constexpr float kTitleSize = 72;
constexpr float kRowTextSize = 44;
constexpr float kLabelRight = 450;  // the row's name ends at the panel's right, as Persian reads
// The shared centre of the controls, left of the middle, facing the names that end at kLabelRight.
constexpr float kControlX = -230;

Node& addRowLabel(Node& parent, const std::string& name, float y, const std::string& text) {
    Node& label = ViewKit::addLabel(parent, name, {kLabelRight, y}, kRowTextSize, kSoft, text);
    label.label->align = TextAlign::Right;
    return label;
}

// − value +, the value in the middle; the steps as pills the keyboard reaches too.
Node& addStepper(Node& parent, const std::string& name, float y, std::function<void(int)> step, int amount) {
    // Both buttons share one callback that takes a signed change, so the caller passes a positive
    // amount and the minus button negates it. The lambdas hold copies of `step`, as the parameter
    // is gone once this returns. The returned value label is still empty; the caller keeps it to
    // write the number in.
    ViewKit::addButton(parent, name + "Less", {kControlX - 175, y}, {100, 90}, kStepColor, "-",
                       [step, amount] { step(-amount); });
    ViewKit::addButton(parent, name + "More", {kControlX + 175, y}, {100, 90}, kStepColor, "+",
                       [step, amount] { step(amount); });
    return ViewKit::addLabel(parent, name + "Value", {kControlX, y}, kRowTextSize, Color::white());
}

// Adds one row of rebinding buttons for plays with this many lanes. The lane count itself is the
// index into keyButtons, and at() throws if there is no such entry. Buttons are appended in lane
// order, so position equals lane; running this twice for the same count on one script would break
// that.
void addKeyRow(Node& parent, SettingsPanelScript& script, int lanes, float y) {
    addRowLabel(parent, "Keys" + std::to_string(lanes), y, PlayerTexts::laneKeys(PersianDigits::of(lanes)));
    std::vector<Node*>& buttons = script.keyButtons.at(static_cast<std::size_t>(lanes));
    constexpr float kPitch = 92;
    // Left to right as the lanes lie, each key on its lane's colour edge.
    const float first = kControlX + 25 - kPitch * static_cast<float>(lanes - 1) / 2;
    // The row is centred on x -205 whatever its length. Four lanes start at -205 - 92 * 1.5 = -343
    // and end at -67; six start at -435 and end at 25.
    for (int lane = 0; lane < lanes; ++lane) {
        const Vec2 at{first + kPitch * static_cast<float>(lane), y};
        Node& button =
            ViewKit::addButton(parent, "Key" + std::to_string(lanes) + "_" + std::to_string(lane), at, {80, 80},
                               Color::white(), "", [&script, lanes, lane] { script.startRebinding(lanes, lane); });
        button.sprite->cornerRadius = 18;
        // Lane colours are numbered from the other end: with four lanes, buttons 0 to 3 from the
        // left take colours 4, 3, 2 and 1.
        ViewKit::addShape(button, "Lane", Shape::Rect, {0, -35}, {56, 6}, ColorUtils::getLaneColor(lanes - lane))
            .order = 1;
        buttons.push_back(&button);
    }
}

void addToggle(Node& parent, SettingsPanelScript& script, Toggle toggle, const char* name, const char* text, float y) {
    addRowLabel(parent, name, y, text);
    // The enum value serves as the index into the script's toggles, so a new Toggle needs a slot
    // there as well, or at() throws. The button starts white with no caption; its state is not
    // read here.
    script.toggles.at(static_cast<std::size_t>(toggle)) =
        &ViewKit::addButton(parent, std::string(name) + "Toggle", {kControlX, y}, {240, 90}, Color::white(), "",
                            [&script, toggle] { script.flip(toggle); });
}

// Fills the settings face from top to bottom. The rows are placed by hand, the name and its
// control sharing one y, so a row put in between means moving those below it.
void buildSettings(Node& panel, SettingsPanelScript& script) {
    ViewKit::addLabel(panel, "Title", {0, 790}, kTitleSize, ViewKit::kGold, PlayerTexts::kSettings);
    addRowLabel(panel, "Offset", 640, PlayerTexts::kAudioOffset);
    ViewKit::addLabel(panel, "OffsetUnit", {kControlX, 592}, 28, kSoft, PlayerTexts::kMillisecondsUnit);
    // The script takes the value label for writing, while the two step buttons are reached only
    // through their handlers.
    script.offsetValue = &addStepper(
        panel, "Offset", 640, [&script](int delta) { script.changeOffset(delta); }, SettingsPanelScript::kOffsetStepMs);
    ViewKit::addButton(panel, "Calibrate", {kControlX, 510}, {450, 96}, kCalibrateColor, PlayerTexts::kCalibrate,
                       [&script] { script.openCalibration(); });
    addRowLabel(panel, "Music", 395, PlayerTexts::kMusicVolume);
    script.musicValue = &addStepper(
        panel, "Music", 395, [&script](int delta) { script.changeMusicVolume(delta); },
        SettingsPanelScript::kVolumeStep);
    addRowLabel(panel, "Effects", 280, PlayerTexts::kEffectsVolume);
    script.effectsValue = &addStepper(
        panel, "Effects", 280, [&script](int delta) { script.changeEffectsVolume(delta); },
        SettingsPanelScript::kVolumeStep);
    // One row for each supported lane count, each with its own set of keys.
    addKeyRow(panel, script, 4, 150);
    addKeyRow(panel, script, 5, 40);
    addKeyRow(panel, script, 6, -70);
    script.keyHint = &ViewKit::addLabel(panel, "KeyHint", {0, -160}, 40, ViewKit::kGold, PlayerTexts::kPressAKey);
    addToggle(panel, script, Toggle::KeyLabels, "KeyLabels", PlayerTexts::kKeyLabels, -270);
    addToggle(panel, script, Toggle::Fullscreen, "Fullscreen", PlayerTexts::kFullscreen, -385);
    addToggle(panel, script, Toggle::TimingBar, "TimingBar", PlayerTexts::kTimingBar, -500);
    addToggle(panel, script, Toggle::LaneShapes, "LaneShapes", PlayerTexts::kLaneShapes, -615);
    Node& back = ViewKit::addButton(panel, "Back", {0, -770}, {440, 116}, ViewKit::kGoColor, PlayerTexts::kBack,
                                    [&script] { script.close(); });
    back.button->isDefault = true;
}

// Fills the calibration face: the pad to tap along with, the labels for the results, then the
// actions. The labels with changing text are created empty and handed to the script.
void buildCalibration(Node& panel, CalibrationPanelScript& script) {
    ViewKit::addLabel(panel, "Title", {0, 790}, kTitleSize, ViewKit::kGold, PlayerTexts::kCalibrationTitle);
    Node& hint = ViewKit::addLabel(panel, "Hint", {0, 650}, kRowTextSize, kSoft, PlayerTexts::kCalibrationHint);
    hint.label->wrapWidth = 860;
    Node& pad = ViewKit::addShape(panel, "Pad", Shape::Circle, {0, 250}, {520, 520}, ViewKit::kDialog);
    ViewKit::addShape(pad, "Rim", Shape::Ring, {0, 0}, {520, 520}, ColorUtils::getLaneColor(1)).sprite->ringWidth =
        0.035F;
    // Made transparent rather than inactive, so the script can light it by raising alpha alone.
    // The gold dot has order 1 and stays visible above the flash.
    Node& flash = ViewKit::addShape(pad, "Flash", Shape::Circle, {0, 0}, {440, 440}, ColorUtils::getLaneColor(1));
    flash.alpha = 0;
    ViewKit::addShape(pad, "Dot", Shape::Circle, {0, 0}, {120, 120}, ViewKit::kGold).order = 1;
    script.pad = &pad;
    script.padFlash = &flash;
    script.countLabel = &ViewKit::addLabel(panel, "Taps", {0, -90}, kRowTextSize, Color::white());
    script.suggestionLabel = &ViewKit::addLabel(panel, "Suggestion", {0, -190}, kRowTextSize, ViewKit::kGold);
    script.suggestionLabel->label->wrapWidth = 880;
    script.currentLabel = &ViewKit::addLabel(panel, "Current", {0, -290}, 40, kSoft);
    // Only this button is handed to the script, which can then change its state; the other two
    // need nothing but their click handlers. Apply and StartAgain sit at x 190 and -190, 340 wide,
    // which leaves 40 between them.
    script.applyButton = &ViewKit::addButton(panel, "Apply", {190, -460}, {340, 116}, ViewKit::kGoColor,
                                             PlayerTexts::kApply, [&script] { script.apply(); });
    ViewKit::addButton(panel, "StartAgain", {-190, -460}, {340, 116}, kStepColor, PlayerTexts::kStartAgain,
                       [&script] { script.startAgain(); });
    ViewKit::addButton(panel, "Back", {0, -660}, {440, 116}, kStepColor, PlayerTexts::kBack,
                       [&script] { script.close(); });
}

}  // namespace

void SettingsScreenLayout::registerWith(Engine& engine) {
    // A second call does nothing, so several callers may register the screen without agreeing on
    // who goes first.
    if (engine.screens().hasScreen(kScreenName)) return;
    engine.screens().registerScreen(kScreenName, ScreenDefinition{{}, &SettingsScreenLayout::build});
}

void SettingsScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    ViewKit::addBackdrop(scene.canvas());
    // The handler keeps the engine and not the scene, as the scene is being left when it runs. The
    // routes object is a temporary, which is enough because openMenu() does its work before it
    // returns.
    SettingsPanelScript& script = buildPanels(scene.canvas(), false, [&engine] { ScreenRoutes(engine).openMenu(); });
    // Needed because buildPanels() hides both holders; without it only the backdrop would show.
    script.open();
}

SettingsPanelScript& SettingsScreenLayout::buildPanels(Node& canvasParent, bool overAnotherScreen,
                                                       std::function<void()> onClose) {
    Node& root = canvasParent.addChild("Settings");
    // Both scripts go on the root before the loop, because the button handlers made there capture
    // them. On the root they also stay on an active node while either holder is hidden.
    auto& settings = root.addComponent<SettingsPanelScript>();
    auto& calibration = root.addComponent<CalibrationPanelScript>();
    settings.calibration = &calibration;
    settings.onClose = std::move(onClose);
    for (const char* name : {"SettingsPanel", "CalibrationPanel"}) {
        Node& holder = root.addChild(name);
        // Keeps the keyboard focus within the panel that is showing.
        holder.focusScope = true;
        if (overAnotherScreen) ViewKit::addShade(holder);
        Node& face = ViewKit::addPanel(holder, "Face", {0, 0}, {1000, 1780});
        // The names are C strings, so the conversion makes this a comparison of text; comparing
        // the bare pointers would not be reliable.
        if (std::string(name) == "SettingsPanel") {
            settings.panel = &holder;
            buildSettings(face, settings);
        } else {
            calibration.panel = &holder;
            buildCalibration(face, calibration);
        }
        holder.setActive(false);
    }
    return settings;
}

}  // namespace beatfall
