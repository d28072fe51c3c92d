/*
 * Builds the menu's home page as a tree of nodes and returns the component that runs it. `build`
 * adds that component to the page first, because the section builders store pointers to the nodes
 * they make in its fields and wire button handlers back to it. The dialogs go into a separate tree
 * with a higher order, and the links and settings are copied in last. Nothing here updates the
 * page afterwards: the spinners, the dialogs and the native ad panel are left inactive for the
 * component to show, and the changing texts start blank or at zero.
 */
#include "screens/MainPageLayout.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "economy/HeartDialogScript.h"
#include "economy/NoHeartDialogScript.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "screens/PlayOpening.h"
#include "screens/SettingsScreenLayout.h"
#include "screens/ViewKit.h"
#include "shell/FortuneWheelManager.h"
#include "shell/MianPageCameraScript.h"
#include "shell/NativeAdDialogScript.h"
#include "shell/ShellLook.h"
#include "shell/rules/AdPlacements.h"

namespace beatfall {
namespace {

using Script = MianPageCameraScript;

// Several of these serve more than one place: the video blue also colours the settings button, the
// leave colour both Close and Back, and the orange both the hub's coin and the rating button.
// Changing one recolours all its uses.
constexpr Color kVideoColor = Color::rgb255(0, 150, 255);
constexpr Color kLeaveColor = Color::rgb255(120, 90, 200);
constexpr Color kOrange = Color::rgb255(255, 170, 0);
constexpr Color kSocialColor = Color::rgb255(225, 48, 108);
constexpr Color kQuitColor = Color::rgb255(240, 60, 100);
constexpr Color kCupColor = Color::rgb255(120, 230, 255);
constexpr Color kDiamondColor = Color::rgb255(255, 90, 230);
constexpr Color kFaint{1, 1, 1, 0.07F};
// Above the screen's bars, under the wheel it may open (203) and the store's dialogs.
constexpr int kDialogsOrder = 202;

// Centres of the page's sections, with y growing upwards from the pane's centre. The stack is
// tight: the wheel's pill ends at 150 - 234 - 54 = -138 and the reward button starts at -205 + 62
// = -143, which leaves 5 units. Moving or enlarging one section means checking its neighbours.
constexpr float kCardY = 590;
constexpr float kWheelY = 150;
constexpr float kWheelRadius = 172;
constexpr float kRewardY = -205;
constexpr float kAdY = -388;
constexpr float kRoundY = -590;
constexpr float kRoundSize = 126;

// A plain ring looks the same at every angle, so the off-centre dot is what makes a rotation
// visible. The spinner starts inactive, and the caller must keep the returned node to be able to
// show it.
Node& addSpinner(Node& parent, std::string name, Vec2 position) {
    Node& spinner = ViewKit::addShape(parent, std::move(name), Shape::Ring, position, {76, 76}, Color{1, 1, 1, 0.35F});
    spinner.sprite->ringWidth = 8;
    ViewKit::addShape(spinner, "Dot", Shape::Circle, {0, 30}, {18, 18}, Color::white()).order = 1;
    spinner.setActive(false);
    return spinner;
}

// The card at the top: the player's score over the four trophy totals of every song.
void buildScoreCard(Node& page, Script& script) {
    // The card relies on `addPanel` making a child called Face. The contents hang from that child,
    // so their positions count from its centre.
    Node& card = ViewKit::addPanel(page, "ScoreCard", {0, kCardY}, {1000, 320});
    Node& face = *card.find("Face");
    Node& caption = ViewKit::addLabel(face, "Caption", {450, 92}, 44, ShellLook::kSoftText, PlayerTexts::kTotalScore);
    caption.label->align = TextAlign::Right;
    ViewKit::addIcon(face, "ScoreIcon", GameShapes::kStar, {-420, 92}, {70, 70}, ViewKit::kGold);
    // Left-aligned at x -370, a longer score grows towards the caption on the right. It starts 15
    // units past the star, whose right side is at -420 + 35 = -385.
    script.scoreTxt = &ViewKit::addLabel(face, "scoreTxt", {-370, 92}, 84, ViewKit::kGold);
    script.scoreTxt->label->align = TextAlign::Left;
    ViewKit::addShape(face, "Divider", Shape::Rect, {0, 28}, {920, 3}, Color{1, 1, 1, 0.12F});

    // `count` holds the address of a field of the script, so one loop can build a cell and store
    // its label in the right field, whatever the order of the rows.
    struct Trophy {
        const char* name;
        std::string_view outline;
        Vec2 size;
        Color color;
        Node** count;
    };
    // Read right to left as the player earns them: stars and crowns on easy, cups on medium, diamonds on hard.
    const std::array<Trophy, 4> trophies{{
        {"Stars", GameShapes::kStar, {86, 86}, ViewKit::kGold, &script.starsCount},
        {"Crowns", GameShapes::kCrown, {90, 80}, ViewKit::kGold, &script.crownCount},
        {"Cups", GameShapes::kCup, {78, 84}, kCupColor, &script.cupCount},
        {"Diamonds", GameShapes::kDiamond, {84, 84}, kDiamondColor, &script.diamondCount},
    }};
    for (std::size_t i = 0; i < trophies.size(); ++i) {
        const Trophy& trophy = trophies[i];
        // The cells run from right to left at 366, 122, -122 and -366. The step of 244 less the
        // width of 224 leaves 20 units between them, and the outer edges at 478 and -478 stay
        // inside the panel's 500. A fifth trophy would need a new step.
        const float x = 366 - static_cast<float>(i) * 244;
        Node& cell = ViewKit::addShape(face, trophy.name, Shape::RoundedRect, {x, -74}, {224, 136}, kFaint);
        cell.sprite->cornerRadius = 36;
        ViewKit::addShape(cell, "Halo", Shape::Circle, {52, 0}, {110, 110}, trophy.color.withAlpha(0.14F));
        ViewKit::addIcon(cell, "Icon", trophy.outline, {52, 0}, trophy.size, trophy.color);
        *trophy.count = &ViewKit::addLabel(cell, "Count", {-46, -2}, 58, Color::white(), "۰");
    }
}

// A turned piece of the wheel's face: `radius` from its centre at `angle` degrees counter-clockwise from the top.
void placeOnWheel(Node& node, float angle, float radius, float turn) {
    // The minus before the sine makes growing angles run to the left from the top: angle 90 with
    // radius 172 gives about (-172, 0). The node is rotated by the same angle, so it keeps its
    // facing relative to the centre, and `turn` is added for a shape that must point another way.
    const float radians = angle * std::numbers::pi_v<float> / 180;
    node.position = {-std::sin(radians) * radius, std::cos(radians) * radius};
    node.rotation = angle + turn;
}

// The fortune wheel's button: a small wheel in the lane colours with a ring of bulbs and a glow that breathes while
// a free spin waits, and the wait or "چرخونه شانس" on the pill below.
void buildWheelButton(Node& page, Script& script) {
    Node& holder = page.addChild("WheelButton");
    holder.position = {0, kWheelY};
    // The holder's children are stacked by `order`: glow 0, rim 1, face 2, bulbs 3, pointer 4 and
    // pill 5. A new piece needs its place in this sequence, or the face may cover it.
    script.fortuneWheelGlow =
        &ViewKit::addShape(holder, "Glow", Shape::Circle, {0, 10}, {560, 560}, ViewKit::kDialogRim.withAlpha(0.30F));
    ViewKit::addShape(holder, "Rim", Shape::Circle, {0, 0}, {2 * kWheelRadius + 56, 2 * kWheelRadius + 56},
                      ViewKit::kGold)
        .order = 1;
    Node& face = ViewKit::addShape(holder, "Face", Shape::Circle, {0, 0}, {2 * kWheelRadius, 2 * kWheelRadius},
                                   ShellLook::kDusk);
    face.order = 2;
    // A wedge spans 30 degrees, so half its base is the radius times the tangent of 15 degrees: 2
    // * 172 * 0.268 is about 92. With that width, neighbouring triangles meet along their sides.
    // Another number of sectors needs another angle here, in the loop and for the bulbs.
    const float wedgeWidth = 2 * kWheelRadius * std::tan(15.0F * std::numbers::pi_v<float> / 180);
    for (int sector = 0; sector < 12; ++sector) {
        const float angle = 30.0F * static_cast<float>(sector);
        // The remainder starts the lane colours over once they run out, so the wheel is filled
        // whatever the number of lanes.
        const Color color = ShellLook::kLanes[static_cast<std::size_t>(sector) % ShellLook::kLanes.size()];
        Node& wedge = ViewKit::addShape(face, "Wedge" + std::to_string(sector), Shape::Triangle, {0, 0},
                                        {wedgeWidth, kWheelRadius}, color.withAlpha(0.9F));
        // The triangle is as tall as the radius, so its centre belongs at half the radius. The
        // half turn points its tip at the hub and lays its base along the rim.
        placeOnWheel(wedge, angle, kWheelRadius / 2, 180);
        Node& bulb = ViewKit::addShape(holder, "Bulb" + std::to_string(sector), Shape::Circle, {0, 0}, {20, 20},
                                       sector % 2 == 0 ? Color::white() : ViewKit::kGold.withAlpha(0.8F));
        bulb.order = 3;
        // Half a sector further on, each bulb sits at the seam between two wedges. Radius 172 + 14
        // = 186 is the middle of the gold rim, which shows from 172 to 200.
        placeOnWheel(bulb, angle + 15, kWheelRadius + 14, 0);
    }
    // Drawn over the wedges, the hub hides the point where their twelve tips meet.
    Node& hub = ViewKit::addShape(face, "Hub", Shape::Circle, {0, 0}, {130, 130}, ViewKit::kDialogRim);
    hub.order = 1;
    ViewKit::addShape(hub, "Core", Shape::Circle, {0, 0}, {104, 104}, ViewKit::kGold);
    ViewKit::addIcon(hub, "Coin", GameShapes::kCoin, {0, 0}, {70, 70}, kOrange).order = 1;
    Node& pointer =
        ViewKit::addShape(holder, "Pointer", Shape::Triangle, {0, kWheelRadius + 20}, {70, 84}, Color::white());
    // Turned over, the pointer's tip faces down. Centred at 192 and 84 tall, it reaches down to
    // 150, which is 22 units inside the face.
    pointer.rotation = 180;
    pointer.order = 4;
    // The button is on the holder, so its area is centred on the wheel: 404 units across, just
    // over the rim's 400. The pill's centre lies 234 below, outside that area.
    holder.button = Button{.size = {2 * kWheelRadius + 60, 2 * kWheelRadius + 60},
                           .onClick = [&script] { script.onWheelBtnClicked(); }};
    holder.button->isDefault = true;

    Node& pill =
        ViewKit::addShape(holder, "Caption", Shape::RoundedRect, {0, -kWheelRadius - 62}, {478, 108}, ViewKit::kGold);
    // Each corner radius is half the height, 54 of 108 here and 48 of 96 for the fill, which makes
    // the ends fully round. The fill is 12 units smaller both ways, so a gold border of 6 units
    // shows around it.
    pill.sprite->cornerRadius = 54;
    pill.order = 5;
    ViewKit::addShape(pill, "Fill", Shape::RoundedRect, {0, 0}, {466, 96}, ViewKit::kDialog).sprite->cornerRadius = 48;
    script.fortuneWheelBtnText = &ViewKit::addLabel(pill, "fortuneWheelBtnText", {0, 0}, 52, ViewKit::kGold);
    script.fortuneWheelBtnText->order = 1;
}

// The reward video: the offer's coin or heart, its words (or the cap's wait) and a spinner while a video is asked.
void buildRewardButton(Node& page, Script& script) {
    Node& button = ViewKit::addButton(page, "RewardVideo", {0, kRewardY}, {640, 124}, kVideoColor, "",
                                      [&script] { script.onRewardVideoClick(); });
    script.rewardedVideoButton = &button;
    // The caption that `addButton` made becomes the offer's text. It moves 20 units left to keep
    // away from the badge, which covers x 210 to 314. The spinner is centred on the same spot, so
    // it takes the place of the words and is not meant to be seen with them.
    script.rewardedVideoText = button.find("Caption");
    script.rewardedVideoText->position = {-20, 0};
    // Both pictures are made once and kept on the script, so changing the offer only takes
    // assigning one of them to the image node, as is done below with the coin.
    script.rewardedVideoSprite_coin = GameShapes::sprite(GameShapes::kCoin, {78, 78}, ViewKit::kGold);
    script.rewardedVideoSprite_Heart = GameShapes::sprite(GameShapes::kHeart, {84, 76}, ViewKit::kHeartColor);
    Node& badge = ViewKit::addShape(button, "Badge", Shape::Circle, {262, 0}, {104, 104}, Color::white());
    badge.order = 1;
    script.rewardedVideoImage =
        &ViewKit::addIcon(badge, "rewardedVideoImage", GameShapes::kCoin, {0, 0}, {78, 78}, ViewKit::kGold);
    script.rewardedVideoImage->sprite = script.rewardedVideoSprite_coin;
    Node& play = ViewKit::addShape(button, "Play", Shape::PlayIcon, {-262, 0}, {54, 54}, Color::white());
    play.order = 1;
    script.rewardedVideoLoading = &addSpinner(button, "rewardedVideoLoading", {-20, 0});
    script.rewardedVideoLoading->order = 2;
}

// The main page's native ad: its icon on the right, the headline and description beside it, the action on the left.
void buildNativeAdPanel(Node& page, Script& script) {
    Node& panel = ShellLook::panel(page, "nativeAdPanel", {0, kAdY}, {1000, 200}, 44);
    // The buttons on the panel, icon, headline and description get only a size here, with no
    // handler, and are kept out of focus movement.
    panel.button = Button{.size = {1000, 200}, .focusable = false};
    Node& mark = ShellLook::shape(panel, "AdMark", Shape::RoundedRect, {-432, 74}, {110, 44}, ShellLook::kGold, 22);
    mark.order = 2;
    ShellLook::text(mark, "Text", {0, 0}, NativeAdDialogScript::kAdMark, 28, ShellLook::kNight, true);
    Node& frame = ShellLook::shape(panel, "IconFrame", Shape::Circle, {400, 0}, {150, 150}, ShellLook::kDusk);
    frame.order = 1;
    script.nativeAdBtnIcon =
        &ShellLook::shape(frame, "nativeAdBtnIcon", Shape::Outline, {0, 0}, {100, 100}, ShellLook::kLanes[0]);
    script.nativeAdBtnIcon->button = Button{.size = {150, 150}, .focusable = false};
    // The text is right-aligned at x 300, so it runs leftwards from there, 25 units clear of the
    // icon frame, whose left side is at 400 - 75 = 325.
    script.nativeAdBtnText =
        &ShellLook::text(panel, "nativeAdBtnText", {300, 38}, "", 46, Color::white(), true, TextAlign::Right);
    script.nativeAdBtnText->order = 1;
    script.nativeAdBtnText->button = Button{.size = {560, 70}, .focusable = false};
    script.nativeAdBtnSubtitle = &ShellLook::text(panel, "nativeAdBtnSubtitle", {300, -34}, "", 34,
                                                  ShellLook::kSoftText, false, TextAlign::Right);
    script.nativeAdBtnSubtitle->order = 1;
    // The description wraps between the icon and the action button, clear of both.
    script.nativeAdBtnSubtitle->label->wrapWidth = 520;
    // With a wrap width of 520 the lines end at 300 - 520 = -220, while the action button's right
    // side is at -360 + 115 = -245. Widening the text by more than 25 units would run it into the
    // button.
    script.nativeAdBtnSubtitle->button = Button{.size = {520, 80}, .focusable = false};
    Node& action = ShellLook::shape(panel, "CTA", Shape::RoundedRect, {-360, -18}, {230, 86}, ViewKit::kGoColor, 43);
    action.order = 1;
    script.nativeAdBtnCTA = &ShellLook::text(action, "nativeAdBtnCTA", {0, 0}, "", 38, Color::white(), true);
    script.nativeAdPanel = &panel;
    // The texts are still empty at this point, so the panel stays hidden until an ad has filled
    // them.
    panel.setActive(false);
}

// A round button with its icon drawn by `drawIcon` and a small caption below.
Node& roundButton(Node& row, const char* name, float x, Color color, std::string_view caption,
                  std::function<void()> onClick) {
    // The disc and its caption are siblings under the holder, so hiding the disc leaves the
    // caption in place. The disc is returned for the caller to draw the icon on, and its
    // `parent()` is the holder.
    Node& holder = row.addChild(name);
    holder.position = {x, 0};
    Node& button = ViewKit::addShape(holder, "Button", Shape::Circle, {0, 0}, {kRoundSize, kRoundSize}, color);
    ViewKit::addShape(button, "Rim", Shape::Ring, {0, 0}, {kRoundSize + 12, kRoundSize + 12}, color.withAlpha(0.45F))
        .sprite->ringWidth = 5;
    ViewKit::addShape(button, "Shine", Shape::Circle, {0, 26}, {86, 50}, Color{1, 1, 1, 0.16F});
    // The click area is 146 units wide, 20 more than the disc. The buttons stand 176 apart, so 30
    // units remain between neighbouring areas.
    button.button = Button{.size = {kRoundSize + 20, kRoundSize + 20}, .onClick = std::move(onClick)};
    ViewKit::addLabel(holder, "Caption", {0, -96}, 28, ShellLook::kSoftText, std::string(caption));
    return button;
}

// The order of 1 lifts a piece above the disc's rim and shine. Callers raise the returned node
// further when pieces overlap. The pieces all share the name Icon, so a lookup by name cannot tell
// them apart.
Node& icon(Node& button, Shape shape, Vec2 position, Vec2 size, Color color = Color::white()) {
    Node& node = ViewKit::addShape(button, "Icon", shape, position, size, color);
    node.order = 1;
    return node;
}

// The cog of the settings: a ring with eight teeth.
void drawCog(Node& button, Color color) {
    // Eight teeth at steps of 45 degrees close the circle. A tooth is 22 tall and centred at
    // radius 30, so it reaches from 19 to 41. The disc of radius 28 covers the inner part and 13
    // units stick out.
    for (int tooth = 0; tooth < 8; ++tooth) {
        Node& piece = ViewKit::addShape(button, "Tooth" + std::to_string(tooth), Shape::RoundedRect, {0, 0}, {18, 22},
                                        Color::white());
        piece.sprite->cornerRadius = 4;
        piece.order = 1;
        placeOnWheel(piece, 45.0F * static_cast<float>(tooth), 30, 0);
    }
    icon(button, Shape::Circle, {0, 0}, {56, 56});
    // The hole is not cut out but painted in the button's own colour over the white disc, so
    // `color` must match the button's.
    icon(button, Shape::Circle, {0, 0}, {24, 24}, color).order = 2;
}

// A camera as the social page's sign: a rounded frame, a lens and a dot.
void drawCamera(Node& button, Color color) {
    Node& frame = icon(button, Shape::RoundedRect, {0, 0}, {66, 66});
    frame.sprite->cornerRadius = 20;
    // Painting the inside in the button's colour leaves a white border of (66 - 52) / 2 = 7 units.
    // The lens and the dot hang from this inner piece and are drawn over it.
    Node& inside = icon(frame, Shape::RoundedRect, {0, 0}, {52, 52}, color);
    inside.sprite->cornerRadius = 14;
    Node& lens = icon(inside, Shape::Ring, {0, 0}, {30, 30});
    lens.sprite->ringWidth = 6;
    icon(inside, Shape::Circle, {14, 14}, {8, 8});
}

// The power sign of quitting: a ring broken at the top by a bar.
void drawPower(Node& button, Color color) {
    Node& ring = icon(button, Shape::Ring, {0, -4}, {64, 64});
    ring.sprite->ringWidth = 9;
    // This patch in the button's colour makes the gap in the ring. It covers y 11 to 41, while the
    // ring's top lies at -4 + 32 = 28. The bar needs the higher order of 3 to show over the patch,
    // and 10 units of gap remain on either side of it.
    icon(button, Shape::Rect, {0, 26}, {30, 30}, color).order = 2;
    Node& bar = icon(button, Shape::RoundedRect, {0, 18}, {10, 40});
    bar.sprite->cornerRadius = 5;
    bar.order = 3;
}

// The clicks go to the script. Opening the settings or the tutorial needs the engine, so for these
// two the script is also given a function that captures it.
void buildRoundButtons(Engine& engine, Node& page, Script& script) {
    Node& row = page.addChild("RoundButtons");
    row.position = {0, kRoundY};
    // Right to left: the leaderboard, rating, the social page, the settings, the tutorial again, quitting.
    constexpr std::array<float, 6> x{440, 264, 88, -88, -264, -440};
    Node& board = roundButton(row, "Leaderboard", x[0], ViewKit::kDialogRim, PlayerTexts::kLeaderboard,
                              [&script] { script.onLeaderBordClick(); });
    ViewKit::addIcon(board, "Icon", GameShapes::kCup, {0, -2}, {66, 70}, Color::white()).order = 1;
    script.scoreBtn = &board;
    // The spinner hangs from the holder, not from the disc, so it can still be seen while the disc
    // stored in `scoreBtn` is inactive.
    script.scoreWating = &addSpinner(*board.parent(), "scoreWating", {0, 0});

    Node& rate =
        roundButton(row, "Rate", x[1], kOrange, PlayerTexts::kRateUs, [&script] { script.onRateBtnClicked(); });
    ViewKit::addIcon(rate, "Icon", GameShapes::kStar, {0, 0}, {74, 74}, Color::white()).order = 1;

    Node& social =
        roundButton(row, "Social", x[2], kSocialColor, PlayerTexts::kSocialPage, [&script] { script.onInstaClick(); });
    drawCamera(social, kSocialColor);

    Node& settings = roundButton(row, "Settings", x[3], kVideoColor, PlayerTexts::kSettings,
                                 [&script] { script.onSettingsClicked(); });
    drawCog(settings, kVideoColor);
    script.openSettings = [&engine] {
        // The settings screen is registered before it is loaded, since `load` finds it by name.
        SettingsScreenLayout::registerWith(engine);
        engine.screens().load(SettingsScreenLayout::kScreenName);
    };

    Node& tutorial = roundButton(row, "Tutorial", x[4], ViewKit::kGoColor, PlayerTexts::kPlayTutorial,
                                 [&script] { script.onTutorialClicked(); });
    // Shifted 6 units right because a play triangle has more of its area on the left and looks
    // off-centre when placed exactly in the middle.
    icon(tutorial, Shape::PlayIcon, {6, 0}, {60, 60});
    script.openTutorial = [&engine] {
        // An empty string means there is nothing to tell the player; any other text is shown as a
        // toast.
        const std::string warning = PlayOpening::openTutorial(engine);
        if (!warning.empty()) engine.platform().toast(warning);
    };

    Node& quit = roundButton(row, "Quit", x[5], kQuitColor, PlayerTexts::kQuit, [&script] { script.onQuitClicked(); });
    drawPower(quit, kQuitColor);
}

// A rounded dialog over a shade, hidden; its buttons are added by the caller.
Node& dialog(Node& dialogs, const char* name, float height, std::string_view title) {
    // The shade and the panel share this root, and the root is what gets hidden. The panel is
    // returned for adding contents, so the callers store its `parent()` in the script: activating
    // the panel alone would show nothing.
    Node& root = dialogs.addChild(name);
    ViewKit::addShade(root);
    Node& face = ViewKit::addPanel(root, "Face", {0, 0}, {880, height});
    face.focusScope = true;
    // The title keeps a fixed distance from the top edge, which leaves room for an icon above it:
    // y 160 in a dialog 820 high, y 200 in one 900 high.
    ViewKit::addLabel(face, "Title", {0, height / 2 - 250}, 64, ViewKit::kGold, std::string(title)).order = 1;
    root.setActive(false);
    return face;
}

Node& wrappedText(Node& face, const char* name, float y, std::string text) {
    Node& label = ViewKit::addLabel(face, name, {0, y}, 44, Color::white(), std::move(text));
    // In a panel 880 wide, this leaves a margin of 60 units on each side.
    label.label->wrapWidth = 760;
    label.label->bold = false;
    label.order = 1;
    return label;
}

// Each dialog gets one default button inside its own focus scope: Close, Accept or Install. The
// handlers refer to the script although these nodes are not under its page, so the page must exist
// for as long as the dialogs can be clicked.
void buildDialogs(Node& dialogs, Script& script) {
    Node& popup = dialog(dialogs, "popupPanel", 820, PlayerTexts::kAnnouncementTitle);
    Node& bell = ViewKit::addShape(popup, "Badge", Shape::Circle, {0, 290}, {110, 110}, ViewKit::kGold);
    ViewKit::addLabel(bell, "Mark", {0, 0}, 80, ShellLook::kNight, "!");
    // Left empty here, because the announcement's words are known only when it is shown; the other
    // two dialogs have fixed texts.
    script.popupText = &wrappedText(popup, "popupText", -20, "");
    ViewKit::addButton(popup, "Close", {0, -300}, {420, 120}, kLeaveColor, PlayerTexts::kClose, [&script] {
        script.onClosePopupClick();
    }).button->isDefault = true;
    script.popupPanel = popup.parent();

    Node& conversion = dialog(dialogs, "unlimitedHeartChangedPanel", 900, PlayerTexts::kUnlimitedHeartTitle);
    ViewKit::addIcon(conversion, "Heart", GameShapes::kHeart, {70, 330}, {120, 108}, ViewKit::kHeartColor);
    ViewKit::addIcon(conversion, "Coin", GameShapes::kCoin, {-70, 330}, {110, 110}, ViewKit::kGold);
    wrappedText(conversion, "Text", 30, PlayerTexts::kUnlimitedHeartText);
    ViewKit::addButton(conversion, "Accept", {0, -320}, {600, 130}, ViewKit::kGoColor,
                       PlayerTexts::kUnlimitedHeartButton,
                       [&script] { script.onUnlimitedHeartChangedPanelBtnClicked(); })
        .button->isDefault = true;
    script.unlimitedHeartChangedPanel = conversion.parent();

    Node& install = dialog(dialogs, "downloadGooglePlayPanel", 900, PlayerTexts::kGameServicesTitle);
    ViewKit::addIcon(install, "Cup", GameShapes::kCup, {0, 330}, {104, 112}, kCupColor);
    wrappedText(install, "Text", 60, PlayerTexts::kGameServicesText);
    ViewKit::addButton(install, "Install", {0, -170}, {520, 130}, ViewKit::kGoColor, PlayerTexts::kInstall, [&script] {
        script.onDownloadGPSClicked();
    }).button->isDefault = true;
    ViewKit::addButton(install, "Back", {0, -330}, {400, 110}, kLeaveColor, PlayerTexts::kBack,
                       [&script] { script.onBackInDownloadGooglePlayPanel(); });
    script.downloadGooglePlayPanel = install.parent();
}

}  // namespace

// The returned script is owned by the new page node under `pane`. The linked objects are kept as
// plain pointers, so they must outlive the page's use of them.
MianPageCameraScript& MainPageLayout::build(Engine& engine, Node& pane, const Links& links) {
    Node& page = pane.addChild("MainPage");
    auto& script = page.addComponent<MianPageCameraScript>();
    buildScoreCard(page, script);
    buildWheelButton(page, script);
    buildRewardButton(page, script);
    buildNativeAdPanel(page, script);
    buildRoundButtons(engine, page, script);

    // Without a node for the dialogs they go on the canvas of the pane's scene, so in that case
    // the pane must already belong to a scene.
    Node& holder = links.dialogs != nullptr ? *links.dialogs : pane.scene()->canvas();
    Node& dialogs = holder.addChild("MainPageDialogs");
    dialogs.order = kDialogsOrder;
    buildDialogs(dialogs, script);
    script.dialogs = &dialogs;

    script.fortuneWheelManager = links.wheel;
    // The view is read from the wheel once, at this moment, so the wheel must have its `rootView`
    // set before the page is built.
    script.fortuneWheel = links.wheel != nullptr ? links.wheel->rootView : nullptr;
    script.gameServices = links.gameServices;
    script.adLoader = links.ads;
    script.adService = links.adService;
    const Settings& settings = engine.settings();
    // For these four texts the script's own constant is passed as the fallback, for a setting that
    // is not given.
    script.AllLeaderboardId = settings.text("allLeaderboardId", Script::kAllLeaderboardId);
    script.rateUrl = settings.text("rateUrl", Script::kRateUrl);
    script.socialPageUrl = settings.text("socialPageUrl", Script::kSocialPageUrl);
    script.gameServicesStoreUrl = settings.text("gameServicesStoreUrl", Script::kGameServicesStoreUrl);
    script.mainPageRewardPlacement = AdPlacements::fromSettings(settings).mainPageRewardPlacement;
    // The pointers and the function are captured by value because `links` is only a reference and
    // may be gone after this call. Null ones are skipped, so with no store, no no-heart dialog and
    // no extra check the answer is false.
    script.otherDialogShown = [store = links.store, noHeart = links.noHeart, other = links.otherDialogShown] {
        return (store != nullptr && store->isOpen()) || (noHeart != nullptr && noHeart->isShown()) ||
               (other && other());
    };
    return script;
}

}  // namespace beatfall
