/*
 * Builds the booster nodes on the canvas and wires them to one BoosterPanelScript: the panel of
 * toggles used before the play, then the shield button, effects and fast-play visuals used during
 * it. Taps go from a node's button to the script, which reaches the camera through the callbacks
 * set at the end of build(); the camera in turn gets the script as its booster flow. The lambdas
 * capture script and camera by reference, so both must still exist whenever a button or callback
 * runs.
 */
#include "screens/BoosterPanelLayout.h"

#include <string>

#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "level/CameraScript.h"
#include "play/BoosterPanelScript.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr Color kOff{1, 1, 1, 0.10F};
constexpr Color kFastColor = Color::rgb255(0, 216, 255);
constexpr Color kShieldColor = Color::rgb255(0, 255, 150);

Sprite boosterIcon(BoosterKind kind, float side) {
    switch (kind) {
        case BoosterKind::Fast: return Sprite{.shape = Shape::PlayIcon, .size = {side, side}, .color = kFastColor};
        case BoosterKind::Shield:
            return Sprite{.shape = Shape::Ring, .size = {side, side}, .color = kShieldColor, .ringWidth = side * 0.16F};
        // Leaves the switch for the plus icon below, so the function returns a sprite for a value
        // outside the enum as well.
        case BoosterKind::Error: break;
    }
    return GameShapes::sprite(GameShapes::kPlus, {side, side}, ViewKit::kHeartColor);
}

// A toggle: the round button with its booster, its chosen look (a bright ring) and the wallet's count.
BoosterPanelScript::Toggle addToggle(Node& panel, BoosterPanelScript& script, BoosterKind kind, float x) {
    // Prefixes the node names, giving for instance "fastBooster", "fastBoosterSelected" and
    // "fastBoosterCount".
    const std::string name = kind == BoosterKind::Fast ? "fast" : (kind == BoosterKind::Shield ? "shield" : "error");
    Node& base = panel.addChild(name + "Booster");
    base.position = {x, -20};
    BoosterPanelScript::Toggle toggle;
    // The two looks lie on the same spot with the same size and click handler, so a tap reaches
    // the script whichever one is showing.
    Node& off = ViewKit::addShape(base, name + "BoosterUnSelected", Shape::Circle, {0, 0}, {190, 190}, kOff);
    off.button = Button{.size = {190, 190}, .onClick = [&script, kind] { script.onToggleClicked(kind); }};
    Node& on = ViewKit::addShape(base, name + "BoosterSelected", Shape::Circle, {0, 0}, {190, 190},
                                 ViewKit::kDialogRim.withAlpha(0.55F));
    on.button = Button{.size = {190, 190}, .onClick = [&script, kind] { script.onToggleClicked(kind); }};
    // A child of the selected look, so it comes and goes with it. At 200 across it reaches 5 units
    // beyond the 190 disc on each side.
    ViewKit::addShape(on, "Ring", Shape::Ring, {0, 0}, {200, 200}, ViewKit::kGold).sprite->ringWidth = 10;
    // Each look needs its own icon, since a shared one under either look would vanish with it.
    for (Node* look : {&off, &on}) {
        Node& icon = look->addChild("Icon");
        icon.sprite = boosterIcon(kind, 96);
        icon.order = 1;
    }
    // Hangs on the base rather than on a look, so the count stays visible in both states.
    Node& badge = ViewKit::addShape(base, "CountBg", Shape::Circle, {65, -65}, {76, 76}, ViewKit::kGoColor);
    badge.order = 2;
    toggle.count = &ViewKit::addLabel(badge, name + "BoosterCount", {0, 0}, 40, Color::white());
    toggle.selected = &on;
    toggle.unSelected = &off;
    return toggle;
}

}  // namespace

BoosterPanelScript& BoosterPanelLayout::build(Node& canvas, CameraScript& camera,
                                              std::function<void()> openBoosterTab) {
    Node& holder = canvas.addChild("boosters");
    holder.order = 150;  // under the dialogs
    auto& script = holder.addComponent<BoosterPanelScript>();
    // The panel is only one child of the holder: the in-game nodes below are its siblings, so
    // hiding the panel leaves them alone.
    Node& panel = ViewKit::addPanel(holder, "boostersBtnPanel", {0, -470}, {860, 330});
    ViewKit::addLabel(panel, "Title", {0, 120}, 44, ViewKit::kGold, PlayerTexts::kChooseBoosters);
    // The slot in toggles is the enum's value (Fast 0, Shield 1, Error 2), so reordering
    // BoosterKind moves the slots, while the place on screen comes from the x given here.
    script.toggles[static_cast<std::size_t>(BoosterKind::Fast)] = addToggle(panel, script, BoosterKind::Fast, 270);
    script.toggles[static_cast<std::size_t>(BoosterKind::Shield)] = addToggle(panel, script, BoosterKind::Shield, 0);
    script.toggles[static_cast<std::size_t>(BoosterKind::Error)] = addToggle(panel, script, BoosterKind::Error, -270);
    script.boostersBtnPanel = &panel;

    // During the play: the shield's button at the side, its effect around the field, its seconds.
    Node& shield = ViewKit::addShape(holder, "inGameShiledBtn", Shape::Circle, {-420, 330}, {150, 150},
                                     kShieldColor.withAlpha(0.30F));
    shield.button = Button{.size = {150, 150}, .onClick = [&script] { script.onInGameShiledClicked(); }};
    Node& shieldIcon = shield.addChild("Icon");
    shieldIcon.sprite = boosterIcon(BoosterKind::Shield, 90);
    script.inGameShiledBtn = &shield;
    Node& effect = ViewKit::addShape(holder, "shieldBoosterEffect", Shape::Ring, {0, 0}, {1060, 1060},
                                     kShieldColor.withAlpha(0.45F));
    effect.sprite->ringWidth = 14;
    script.shieldBoosterEffect = &effect;
    // Placed under the effect so that both show and hide together. At 640 from the centre it
    // stands clear of the ring, whose radius is 530.
    script.shieldBoosterTimer = &ViewKit::addLabel(effect, "shieldBoosterTimer", {0, 640}, 96, kShieldColor, "5");
    // Centred on the error toggle: the panel's y of -470 plus the toggle's -20 gives -490, and x
    // is the toggle's -270. Moving the panel or that toggle means moving this ring too, as it is
    // not their child.
    Node& errorEffect =
        ViewKit::addShape(holder, "errordBoosterEffect", Shape::Ring, {-270, -490}, {260, 260}, ViewKit::kHeartColor);
    errorEffect.sprite->ringWidth = 16;
    script.errordBoosterEffect = &errorEffect;
    script.boosterBg = &ViewKit::addShape(holder, "boosterBg", Shape::Rect, {0, 0}, ViewKit::kReferenceCanvas,
                                          kFastColor.withAlpha(0.10F));
    WindowCover::addTo(*script.boosterBg);
    script.boosterRing =
        &ViewKit::addShape(holder, "boosterRing", Shape::Ring, {0, 200}, {700, 700}, kFastColor.withAlpha(0.5F));
    script.boosterRing->sprite->ringWidth = 18;

    script.bind(camera.sharedSession());
    script.setFastBooster = [&camera](bool chosen) { camera.isFastBoosterEnabled = chosen; };
    script.startShield = [&camera] {
        // While fast play is on the shield is refused: the camera's flag is left as it was, and
        // false tells the script that nothing started.
        if (camera.isFastBoosterEnabled) return false;
        camera.isShieldBoosterEnabled = true;
        return true;
    };
    script.openBoosterTab = std::move(openBoosterTab);
    // The camera receives only the script's address, so the script has to outlive the camera's use
    // of it.
    camera.boosterFlow = &script;
    return script;
}

}  // namespace beatfall
