/*
 * Builds the difficulty dialog as a tree of nodes under a canvas and hangs a SelectLevelScript on
 * its root. The helpers make the repeated pieces (padlock, trophy row, card), and build() stores
 * pointers to the parts in the script's fields, so the script can change them later without
 * searching by name. Clicks travel the other way, through lambdas that hold the script by
 * reference. That is why the script is added before the buttons, and why it must stay in place as
 * long as they can be clicked.
 */
#include "screens/SelectLevelLayout.h"

#include <array>
#include <string>

#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "engine/AnimationClip.h"
#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"
#include "screens/ReplayWatching.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr Vec2 kDialog{900, 1240};
constexpr Vec2 kCard{760, 190};

// A padlock drawn from the engine's shapes: a shackle ring over a rounded body.
Node& padlock(Node& parent, const char* name, Vec2 at) {
    // The lock is a bare parent node, so one setActive or order on the returned node acts on the
    // whole padlock. The body's order of 1 puts it over the lower part of the ring, which leaves
    // only the upper arc showing as the shackle.
    Node& lock = parent.addChild(name);
    lock.position = at;
    Node& shackle = ViewKit::addShape(lock, "Shackle", Shape::Ring, {0, 22}, {50, 56}, PanelLook::kSoftText);
    shackle.sprite->ringWidth = 9;
    Node& body = ViewKit::addShape(lock, "Body", Shape::RoundedRect, {0, -8}, {68, 54}, Color::white());
    body.sprite->cornerRadius = 12;
    body.order = 1;
    ViewKit::addShape(body, "Hole", Shape::Circle, {0, 2}, {14, 14}, PanelLook::kDusk).order = 1;
    return lock;
}

// Makes three icons 74 apart at x -300, -226 and -152, so the middle one sits on the centre of the
// card's tray. All three carry the same node name; the returned array, left to right, is what
// tells them apart.
std::array<Node*, 3> trophyRow(Node& parent, std::string_view shape, float y) {
    std::array<Node*, 3> icons{};
    for (std::size_t i = 0; i < 3; ++i) {
        icons[i] = &ViewKit::addIcon(parent, std::string(shape), shape, {-300 + 74 * static_cast<float>(i), y},
                                     {58, 58}, MyListItem::grayColor);
        icons[i]->order = 2;
    }
    return icons;
}

// The nodes of one card that the caller still needs. They are plain pointers into the tree, which
// keeps the ownership.
struct Card {
    Node* root;
    Node* enabled;
    Node* disabled;
};

// Lays two backgrounds of equal size on the same spot, a coloured one and a grey one, and leaves
// both active: the caller or the script has to choose. The click handler sits on the root, so it
// does not depend on which background shows.
Card card(Node& panel, const char* name, const char* caption, float y, Color color, std::function<void()> onClick) {
    Node& root = panel.addChild(name);
    root.position = {0, y};
    root.button = Button{.size = kCard, .onClick = std::move(onClick)};
    Node& enabled = ViewKit::addShape(root, "BgEnable", Shape::RoundedRect, {0, 0}, kCard, color.withAlpha(0.9F));
    enabled.sprite->cornerRadius = 48;
    Node& disabled =
        ViewKit::addShape(root, "BgDisable", Shape::RoundedRect, {0, 0}, kCard, Color{0.22F, 0.2F, 0.3F, 1});
    disabled.sprite->cornerRadius = 48;
    // A dark inset behind the trophies, so black (not yet earned) icons still read on any colour.
    Node& tray =
        ViewKit::addShape(root, "Tray", Shape::RoundedRect, {-226, 0}, {260, 160}, PanelLook::kNight.withAlpha(0.35F));
    tray.sprite->cornerRadius = 36;
    tray.order = 1;
    PanelLook::text(root, "Caption", {300, 0}, caption, 58, Color::white(), true, TextAlign::Right).order = 2;
    return {&root, &enabled, &disabled};
}

// Both curves share their key times and end at 0.34 on scale 1 and rotation 0, so the panel comes
// to rest exactly as it started. The clip is stored under SelectLevelScript::startAnimation, and
// it has to be played by that same name.
AnimationClip attentionClip() {
    AnimationCurve scale{AnimatedProperty::Scale, {{0, 1}, {0.08F, 1.06F}, {0.16F, 0.97F}, {0.26F, 1.02F}, {0.34F, 1}}};
    AnimationCurve sway{AnimatedProperty::Rotation, {{0, 0}, {0.08F, 1.5F}, {0.16F, -1.5F}, {0.26F, 0.8F}, {0.34F, 0}}};
    return {SelectLevelScript::startAnimation, {scale, sway}};
}

}  // namespace

// The canvas's tree owns what is built here, and the returned script is a component of it. The
// list and the services pointer are handed on as given, with no null check.
SelectLevelScript& SelectLevelLayout::build(Node& canvas, MusicListActions* list, GameServicesClient* gameServices) {
    Node& root = canvas.addChild(kPanelName);
    root.focusScope = true;  // the keyboard stays in the panel, never on the list behind it
    root.order = 50;
    root.setActive(false);
    Node& shade = ViewKit::addShape(root, "Shade", Shape::Rect, {0, 0}, ViewKit::kReferenceCanvas, ViewKit::kShade);
    shade.button = Button{.size = ViewKit::kReferenceCanvas};  // the list below takes no touch while the panel is up
    WindowCover::addTo(shade);
    Node& panel = ViewKit::addPanel(root, "Panel", {0, 0}, kDialog);
    panel.order = 1;
    panel.animator.emplace();
    panel.animator->addClip(attentionClip());

    SelectLevelScript& script = root.addComponent<SelectLevelScript>();
    script.controller = list;
    script.gameServices = gameServices;
    // The animator is on the panel and not on the root, so the attention clip moves the dialog
    // while the shade behind it stays still.
    script.selectLevelAnimator = &panel;

    Node& back = ViewKit::addShape(panel, "Back", Shape::Circle, {-360, 540}, {96, 96}, PanelLook::kDusk);
    back.button = Button{.size = {96, 96}, .onClick = [&script] { script.onBackCliked(); }};
    // Half a turn makes the play triangle point left, as a back arrow.
    ViewKit::addShape(back, "Icon", Shape::PlayIcon, {0, 0}, {36, 36}, Color::white()).rotation = 180;
    back.find("Icon")->order = 1;

    Node& more = ViewKit::addShape(panel, "More", Shape::Circle, {360, 540}, {96, 96}, PanelLook::kDusk);
    more.button = Button{.size = {96, 96}, .onClick = [&script] { script.onMoreDetailsClicked(); }};
    ViewKit::addIcon(more, "Icon", GameShapes::kCrown, {0, 0}, {52, 52}, PanelLook::kGold).order = 1;
    script.moreBtn = &more;
    // The ring takes the same place as the leaderboard button and starts hidden. The script gets
    // both nodes, so one can stand in for the other. A fill of 0.7 leaves the ring open.
    Node& loading = ViewKit::addShape(panel, "Loading", Shape::Ring, {360, 540}, {80, 80}, PanelLook::kLanes[0]);
    loading.sprite->ringWidth = 10;
    loading.sprite->fill = 0.7F;
    loading.setActive(false);
    script.loading = &loading;

    ViewKit::addIcon(panel, "BestIcon", GameShapes::kStar, {90, 430}, {56, 56}, PanelLook::kGold);
    Node& best = PanelLook::text(panel, "YourBest", {40, 430}, PersianDigits::of(0), 52, PanelLook::kGold, true,
                                 TextAlign::Right);
    script.yourBest = &best;

    // The easy card has no lock, and its grey background is switched off here for good: the script
    // gets no pointer to either background.
    const Card easy =
        card(panel, "Easy", "آسان", 240, PanelLook::kLanes[1].withAlpha(0.8F), [&script] { script.onEasySelected(); });
    easy.disabled->setActive(false);
    script.stars = trophyRow(*easy.root, GameShapes::kStar, 34);
    script.crowns = trophyRow(*easy.root, GameShapes::kCrown, -38);
    // The easy card carries two rows in one tray, so its icons are smaller. At 52 the stars cover
    // y 8 to 60 and the crowns -64 to -12, inside the tray's 80 either way.
    for (auto* icon : script.stars) icon->sprite->size = {52, 52};
    for (auto* icon : script.crowns) icon->sprite->size = {52, 52};

    const Card medium = card(panel, "Medium", "متوسط", 20, PanelLook::kLanes[3].withAlpha(0.85F),
                             [&script] { script.onMeduimSelected(); });
    // Both backgrounds are still active at this point; the script receives the pair and has to
    // show one of them. The hard card below works the same way.
    script._medumBgEnable = medium.enabled;
    script._medumBgdisable = medium.disabled;
    script.cups = trophyRow(*medium.root, GameShapes::kCup, 0);
    script.mediumLock = &padlock(*medium.root, "Lock", {-20, 0});
    // Above the tray (1) and the trophies and caption (2).
    script.mediumLock->order = 3;

    const Card hard =
        card(panel, "Hard", "سخت", -200, PanelLook::kLanes[4].withAlpha(0.85F), [&script] { script.onHardSelected(); });
    script._hardBgEnables = hard.enabled;
    script._hardBgdisable = hard.disabled;
    script.diamonds = trophyRow(*hard.root, GameShapes::kDiamond, 0);
    script.hardLock = &padlock(*hard.root, "Lock", {-20, 0});
    script.hardLock->order = 3;

    Node& text = PanelLook::text(panel, "Requirement", {0, -390}, {}, 34, PanelLook::kSoftText, false);
    text.label->wrapWidth = 800;
    script.selectLevelDialogText = &text;

    // The song's kept best play, to watch; shown by the panel while there is one.
    script.watchBestBtn = &ViewKit::addButton(panel, "WatchBest", {0, -500}, {560, 100}, PanelLook::kLanes[2],
                                              ReplayWatching::kWatchBestText, [&script] { script.onWatchBestClicked(); });

    // The song's title above the cards.
    script.title = &PanelLook::text(panel, "Title", {0, 540}, {}, 48, Color::white(), true);
    return script;
}

}  // namespace beatfall
