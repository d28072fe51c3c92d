/*
 * Builds the store, the no-heart dialog and the fortune wheel as node trees under one canvas, and
 * wires their buttons to the scripts that run them. The store comes first, because the wallet
 * bar's clicks and the no-heart dialog both keep hold of it. Each script receives pointers to the
 * views it changes later, so the tree is made before those fields are filled. The no-heart dialog
 * and the wheel are left hidden, and opening them is up to the caller through the returned
 * scripts.
 */
#include "screens/MenuPanelsLayout.h"

#include <cmath>
#include <string>

#include "ads/rules/AdPlacements.h"
#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "play/WalletBarScript.h"
#include "screens/StoreLayout.h"
#include "screens/ViewKit.h"
#include "wheel/FortuneWheelManager.h"
#include "wheel/rules/FortuneWheel.h"

namespace beatfall {
namespace {

constexpr Color kVideoColor = Color::rgb255(0, 150, 255);
constexpr Color kLeaveColor = Color::rgb255(120, 90, 200);
constexpr Color kBuyColor = Color::rgb255(255, 170, 0);
// In canvas units. The rim, the disc, the wedges, the labels' distances and the pointer are
// derived from it, while the hub and the face around the wheel have fixed sizes.
constexpr float kWheelRadius = 400;
// The sectors alternate between the dialogs' violet and a deeper night, rimmed in the lane colours.
constexpr Color kSectorA{0.20F, 0.10F, 0.38F, 1};
constexpr Color kSectorB{0.11F, 0.07F, 0.24F, 1};

}  // namespace

MenuPanelsLayout::Panels MenuPanelsLayout::build(Engine& engine, Node& canvas, WalletBarScript& wallet) {
    HeartDialogScript& store = StoreLayout::build(engine, canvas, true);
    // The click handlers hold the store by reference, so it must live as long as the wallet bar
    // can be tapped.
    wallet.onHeartCountClick = [&store] { store.onHeartCountClick(); };
    wallet.onCoinsCountClick = [&store] { store.onCoinsCountClick(); };
    NoHeartDialogScript& noHeart = buildNoHeartDialog(engine, canvas, store);
    FortuneWheelManager& wheel = buildFortuneWheel(engine, canvas);
    // The pointers are borrowed: the scripts are components of nodes under the canvas and go away
    // with them.
    return {&store, &noHeart, &wheel};
}

// The script sits on the holder while the shade and face sit in a child node. Hiding the dialog
// therefore switches off the child and leaves the script's own node active.
NoHeartDialogScript& MenuPanelsLayout::buildNoHeartDialog(Engine& engine, Node& canvas, HeartDialogScript& store) {
    Node& holder = canvas.addChild("noHeartDialog");
    holder.order = 204;  // under the store it opens
    auto& script = holder.addComponent<NoHeartDialogScript>();
    Node& dialog = holder.addChild("Dialog");
    ViewKit::addShade(dialog);
    Node& face = ViewKit::addPanel(dialog, "Face", {0, 0}, {860, 1000});
    face.focusScope = true;
    ViewKit::addIcon(face, "Heart", GameShapes::kHeart, {0, 330}, {170, 155}, ViewKit::kHeartColor);
    ViewKit::addLabel(face, "Title", {0, 190}, 64, ViewKit::kGold, PlayerTexts::kNoHeartTitle);
    ViewKit::addLabel(face, "Text", {0, 90}, 46, Color::white(), PlayerTexts::kNoHeartText).label->wrapWidth = 760;
    ViewKit::addButton(face, "Store", {0, -50}, {600, 130}, kBuyColor, PlayerTexts::kBuyHearts, [&script] {
        script.onStoreButtonClick();
    }).button->isDefault = true;
    Node& video = ViewKit::addButton(face, "Video", {0, -210}, {600, 130}, kVideoColor, PlayerTexts::kHeartForVideo,
                                     [&script] { script.onAdButtonClick(); });
    // The ring lies in the middle of the video button, over its caption. It starts hidden, and the
    // script gets both nodes below so that it can swap them.
    Node& busy = ViewKit::addShape(video, "Progress", Shape::Ring, {0, 0}, {80, 80}, Color::white());
    busy.sprite->ringWidth = 8;
    busy.setActive(false);
    ViewKit::addButton(face, "Close", {0, -370}, {360, 110}, kLeaveColor, PlayerTexts::kClose,
                       [&script] { script.onCloseClick(); });
    dialog.setActive(false);
    script.dialog = &dialog;
    script.videoCaption = video.find("Caption");
    script.videoProgress = &busy;
    script.store = &store;
    // The placement is read once, here; a later change of the settings does not reach a dialog
    // that is already built.
    script.noHeartPlacement = AdPlacements::fromSettings(engine.settings()).noHeartPlacement;
    script.toast = [&engine](std::string_view text) { engine.platform().toast(std::string(text)); };
    return script;
}

FortuneWheelManager& MenuPanelsLayout::buildFortuneWheel(Engine& engine, Node& canvas) {
    Node& root = canvas.addChild("fortuneWheel");
    // One below the no-heart dialog's 204. A screen can raise it after the build, as the menu does
    // with 208.
    root.order = 203;
    auto& script = root.addComponent<FortuneWheelManager>();
    ViewKit::addShade(root);
    Node& face = ViewKit::addPanel(root, "Face", {0, -60}, {980, 1500});
    face.focusScope = true;
    ViewKit::addLabel(face, "Title", {0, 690}, 64, ViewKit::kGold, PlayerTexts::kWheel);

    Node& wheel = face.addChild("Wheel");
    wheel.position = {0, 170};
    // With a radius of 400 the rim is 840 wide and the disc 800, which leaves a border of 20 all
    // round.
    ViewKit::addShape(wheel, "Rim", Shape::Circle, {0, 0}, {2 * kWheelRadius + 40, 2 * kWheelRadius + 40},
                      ViewKit::kDialogRim);
    script.Circle =
        &ViewKit::addShape(wheel, "Circle", Shape::Circle, {0, 0}, {2 * kWheelRadius, 2 * kWheelRadius}, kSectorB);
    Node& sectors = wheel.addChild("Sectors");
    sectors.order = 1;
    // A wedge of 30 degrees: a triangle from the centre to the rim, its base as wide as the sector there.
    const float wedgeWidth = 2 * kWheelRadius * std::tan(15.0F * 3.14159265F / 180.0F);
    // Each sector adds three nodes: the wedge, the amount and the icon. They are created at the
    // centre and entered in `script.turning` with their sector's angle and their distance from the
    // centre, so the script can place them for a given turn of the wheel.
    for (std::size_t i = 0; i < FortuneWheel::kSectorAngles.size(); ++i) {
        const float angle = FortuneWheel::kSectorAngles[i];
        // The lookup takes the angle negated: 90 is asked as -90, and 360 as 0. Amount, icon and
        // icon colour come from this one result, so a changed reward rule shows on the wheel
        // without an edit here.
        const FortuneWheel::Reward reward =
            FortuneWheel::rewardOfIntegerAngle(angle >= 360 ? 0 : -static_cast<std::int32_t>(angle));
        const std::string name = std::to_string(static_cast<int>(angle));
        Node& wedge = ViewKit::addShape(sectors, "Wedge" + name, Shape::Triangle, {0, 0}, {wedgeWidth, kWheelRadius},
                                        i % 2 == 0 ? kSectorA : kSectorB);
        // The wedge is 400 high, so a middle 200 from the centre makes it reach from the centre to
        // the rim. The extra half turn points its tip inwards.
        script.turning.push_back({&wedge, angle, kWheelRadius / 2, 180});
        Node& amount =
            ViewKit::addLabel(sectors, "Amount" + name, {0, 0}, 52, Color::white(), PersianDigits::of(reward.amount));
        amount.order = 2;
        // The amount sits at 320 of the 400 radius and the icon at 232, so the number is nearer
        // the rim, where the wedge is wider.
        script.turning.push_back({&amount, angle, kWheelRadius * 0.80F, 0});
        Node& icon = ViewKit::addIcon(sectors, "Icon" + name, reward.isHeart ? GameShapes::kHeart : GameShapes::kCoin,
                                      {0, 0}, {62, 62}, reward.isHeart ? ViewKit::kHeartColor : ViewKit::kGold);
        icon.order = 2;
        script.turning.push_back({&icon, angle, kWheelRadius * 0.58F, 0});
    }
    // Order 3 draws the hub over the sectors' 1, which covers the point where the wedge tips meet.
    Node& hub = ViewKit::addShape(wheel, "Hub", Shape::Circle, {0, 0}, {150, 150}, ViewKit::kDialogRim);
    hub.order = 3;
    ViewKit::addShape(hub, "Core", Shape::Circle, {0, 0}, {100, 100}, ViewKit::kGold);
    // The pointer above the wheel, pointing down at the sector it grants.
    Node& pointer =
        ViewKit::addShape(wheel, "Pointer", Shape::Triangle, {0, kWheelRadius + 10}, {90, 110}, ViewKit::kGold);
    // Centred at 410 and 110 high, the turned pointer has its tip at 355, which is 45 inside the
    // disc's edge.
    pointer.rotation = 180;
    pointer.order = 4;

    // The turn button, the ad button, the come-back text and the final reward share the spot at
    // (0, -430). Nothing here chooses between them; the script holds a pointer to each and has to
    // show the fitting one.
    script.TurnButton = &ViewKit::addButton(face, "TurnButton", {0, -430}, {560, 140}, ViewKit::kGoColor,
                                            PlayerTexts::kTurnWheel, [&script] { script.TurnWheel(); });
    script.TurnButton->button->isDefault = true;
    script.TurnButtonTitle = script.TurnButton->find("Caption");
    script.adButton = &ViewKit::addButton(face, "adButton", {0, -430}, {800, 140}, kVideoColor,
                                          FortuneWheelManager::kAdTitle, [&script] { script.showAd(); });
    script.adTitle = script.adButton->find("Caption");
    script.tomarrowText =
        &ViewKit::addLabel(face, "tomarrowText", {0, -430}, 54, ViewKit::kGold, PlayerTexts::kComeBackTomorrow);
    Node& reward = face.addChild("finalHeart");
    reward.position = {0, -430};
    script.finalHeart = &reward;
    script.finalHeartIcon = &ViewKit::addIcon(reward, "Icon", GameShapes::kCoin, {110, 0}, {110, 110}, ViewKit::kGold);
    script.finalHeartText = &ViewKit::addLabel(reward, "finalHeartText", {-50, 0}, 96, ViewKit::kGold);
    // The reward icon is built as a coin; these two sprites give the script both looks to set on
    // it.
    script.coin = GameShapes::sprite(GameShapes::kCoin, {110, 110}, ViewKit::kGold);
    script.heart = GameShapes::sprite(GameShapes::kHeart, {120, 110}, ViewKit::kHeartColor);
    ViewKit::addButton(face, "Close", {0, -620}, {360, 110}, kLeaveColor, PlayerTexts::kClose,
                       [&script] { script.hide(); });
    script.rootView = &root;
    script.fortuneWheelPlacement = AdPlacements::fromSettings(engine.settings()).fortuneWheelPlacement;
    // Here the hidden node is the one that carries the script, unlike in the no-heart dialog.
    // `rootView` is the script's handle for showing it again.
    root.setActive(false);
    return script;
}

}  // namespace beatfall
