/*
 * Builds one recyclable row of the music list with four alternative contents: a song, the
 * not-downloaded header, an ad and a waiting notice. The row's MyListItem receives pointers to the
 * parts that vary, and the buttons call back into that item. Because a row is reused for different
 * entries, titles, prices and similar texts are left blank here for the item to fill. The contents
 * overlap in the row and start hidden, so binding has to show the right one. The list gets this
 * builder wrapped in a template and makes its rows from it.
 */
#include "screens/MusicRowLayout.h"

#include "catalogue/MyListItem.h"
#include "engine/AnimationClip.h"
#include "engine/Node.h"
#include "engine/runtime/RecyclingList.h"
#include "game/GameShapes.h"
#include "game/PanelLook.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

// The card runs from -490 to 490 and reads from right to left: cover, texts, preview button,
// action. The cover, 176 wide at 385, ends at 473, which leaves 17 to the card's edge.
constexpr Vec2 kCard{980, 210};
constexpr float kCoverX = 385;
constexpr float kTextRight = 270;  // the title's right edge
// The widest action, the video button of 250, spans -480 to -230 here. That keeps it inside the
// card and 22 clear of the preview button, whose left edge is at -208.
constexpr float kActionX = -355;
constexpr float kPreviewX = -160;
const Color kCardColor = PanelLook::kPanel;
const Color kDownloadColor = PanelLook::kLanes[0];
const Color kVideoColor = PanelLook::kLanes[4];

Node& card(Node& parent, const char* name) {
    Node& panel = PanelLook::panel(parent, name, {0, 0}, kCard, 40);
    return panel;
}

// `at` is the text's right edge, so a longer title grows to the left, away from the cover. The
// text starts empty.
Node& rightText(Node& parent, const char* name, Vec2 at, float size, Color color, bool bold) {
    return PanelLook::text(parent, name, at, {}, size, color, bold, TextAlign::Right);
}

// A round button with an icon, the preview's and the actions' shape.
Node& roundButton(Node& parent, const char* name, Vec2 at, float diameter, Color color, Shape icon,
                  std::function<void()> onClick) {
    // The tappable size equals the drawn diameter, and the icon takes 42 percent of it: about 50
    // for a button of 120.
    Node& button = ViewKit::addShape(parent, name, Shape::Circle, at, {diameter, diameter}, color);
    button.button = Button{.size = {diameter, diameter}, .onClick = std::move(onClick)};
    Node& glyph = ViewKit::addShape(button, "Icon", icon, {0, 0}, {diameter * 0.42F, diameter * 0.42F}, Color::white());
    glyph.order = 1;
    return button;
}

// A spinner: a ring drawn two thirds round, turning once a second while it shows.
Node& spinner(Node& parent, const char* name, Vec2 at, float diameter, Color color) {
    Node& ring = ViewKit::addShape(parent, name, Shape::Ring, at, {diameter, diameter}, color);
    ring.sprite->ringWidth = diameter * 0.12F;
    ring.sprite->fill = 0.7F;
    ring.animator.emplace();
    // The clip loops, and as -360 looks the same as 0, the ring turns on without a jump.
    ring.animator->addClip({"spin", {AnimationCurve{AnimatedProperty::Rotation, {{0, 0}, {1, -360}}}}, true});
    ring.animator->play("spin");
    return ring;
}

// Makes the views for every state a song can be in, without choosing between them. The three
// preview states share one spot and so do the five action states, so the item has to keep one of
// each group visible at most.
void buildSong(Node& row, MyListItem& item) {
    Node& panel = card(row, "MusicItemPanel");
    item._musicItemPanel = &panel;
    Node& group = panel.addChild("CoverGroup");
    item._coverBg = &group;
    group.order = 2;

    // The frame holds both the placeholder disc and the cover. The cover starts hidden, so the
    // disc shows until the item has a picture to put there.
    Node& frame =
        ViewKit::addShape(group, "CoverFrame", Shape::RoundedRect, {kCoverX, 0}, {176, 176}, PanelLook::kDusk);
    frame.sprite->cornerRadius = 30;
    Node& placeholder = frame.addChild("NotLoaded");
    item.notLoadedTexture = &placeholder;
    ViewKit::addShape(placeholder, "Disc", Shape::Ring, {0, 0}, {120, 120}, PanelLook::kLanes[2].withAlpha(0.55F))
        .sprite->ringWidth = 14;
    ViewKit::addShape(placeholder, "Hub", Shape::Circle, {0, 0}, {34, 34}, PanelLook::kLanes[2].withAlpha(0.8F));
    Node& cover = ViewKit::addShape(frame, "Cover", Shape::Image, {0, 0}, {168, 168}, Color::white());
    item._cover = &cover;
    cover.setActive(false);

    // The mark spans 260 to 370 across and 56 to 100 up, so it overlaps the cover's upper left
    // corner at (297, 88).
    Node& freeMark =
        ViewKit::addShape(group, "Free", Shape::RoundedRect, {kCoverX - 70, 78}, {110, 44}, ViewKit::kGoColor);
    freeMark.sprite->cornerRadius = 22;
    freeMark.order = 3;
    PanelLook::text(freeMark, "Text", {0, 0}, "رایگان", 26, Color::white(), true).order = 1;
    item.free = &freeMark;

    item._title = &rightText(group, "Title", {kTextRight, 48}, 46, Color::white(), true);
    item._subTtitle = &rightText(group, "SubTitle", {kTextRight, -6}, 32, Color::white(), false);

    // Diamonds, cups, crowns, stars; each icon with a soft glow behind it for a golden one.
    const std::string_view shapes[] = {GameShapes::kDiamond, GameShapes::kCup, GameShapes::kCrown, GameShapes::kStar};
    // The index in `shapes` is the tier the item uses: 0 for diamonds up to 3 for stars. Changing
    // the order here changes which icon stands for which tier.
    for (std::size_t tier = 0; tier < 4; ++tier) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The place depends on `i` alone: 246, 188 and 130 from right to left. The four tiers
            // therefore lie on top of each other, and the item must hide those that do not apply.
            const Vec2 at{kTextRight - 24 - 58 * static_cast<float>(i), -66};
            Node& glow =
                ViewKit::addShape(group, "Glow", Shape::Circle, at, {58, 58}, PanelLook::kGold.withAlpha(0.22F));
            item.tierOutlines[tier][i] = &glow;
            Node& icon = ViewKit::addIcon(group, "Tier", shapes[tier], at, {44, 44}, MyListItem::grayColor);
            icon.order = 1;
            item.tierIcons[tier][i] = &icon;
        }
    }

    item._selecetPanel_play_sample_btn = &roundButton(panel, "PlaySample", {kPreviewX, 0}, 96, PanelLook::kDusk,
                                                      Shape::PlayIcon, [&item] { item.onPlaySampleClicked(); });
    item._selecetPanel_pause_sample_btn =
        &roundButton(panel, "PauseSample", {kPreviewX, 0}, 96, PanelLook::kLanes[0].withAlpha(0.35F), Shape::PauseIcon,
                     [&item] { item.onPauseSampleClicked(); });
    item._selecetPanel_loading_sample_btn = &spinner(panel, "LoadingSample", {kPreviewX, 0}, 80, PanelLook::kLanes[0]);
    // Replaces the icon size that `roundButton` derived, about 40 for a diameter of 96, with a
    // slightly smaller one.
    for (Node* button : {item._selecetPanel_play_sample_btn, item._selecetPanel_pause_sample_btn}) {
        button->find("Icon")->sprite->size = {36, 36};
    }

    Node& download = roundButton(panel, "Download", {kActionX, 0}, 120, kDownloadColor, Shape::Triangle,
                                 [&item] { item.onDownloadClik(); });
    download.find("Icon")->rotation = 180;  // pointing down
    item._download_button = &download;
    item._start_button = &roundButton(panel, "Start", {kActionX, 0}, 120, ViewKit::kGoColor, Shape::PlayIcon,
                                      [&item] { item.onStartBtnClicked(); });

    Node& buy = ViewKit::addButton(panel, "Buy", {kActionX, 0}, {220, 96}, PanelLook::kDusk, "",
                                   [&item] { item.onUnlouckWithCoinClicked(); });
    // The rim is 4 larger than the button on each side, and its radius of 52 is half its height,
    // which gives round ends. Order -1 below puts it behind the button, so only the edge is seen.
    ViewKit::addShape(buy, "Rim", Shape::RoundedRect, {0, 0}, {228, 104}, PanelLook::kGold.withAlpha(0.8F))
        .sprite->cornerRadius = 52;
    buy.find("Rim")->order = -1;
    ViewKit::addIcon(buy, "Coin", GameShapes::kCoin, {62, 0}, {54, 54}, PanelLook::kGold).order = 2;
    Node& price = *buy.find("Caption");
    // Moved left of the middle to make room for the coin on the right. The caption was created
    // empty because the price differs by song.
    price.position = {-24, 0};
    price.label->fontSize = 44;
    item._buy_button = &buy;
    item._buy_button_coins_count = &price;

    Node& video = ViewKit::addButton(panel, "Video", {kActionX, 0}, {250, 96}, kVideoColor, MyListItem::kOpenWithVideo,
                                     [&item] { item.onUnlouckWithVideoClicked(); });
    Node& videoTitle = *video.find("Caption");
    videoTitle.label->fontSize = 28;
    item._open_with_video_btn = &video;
    item._open_with_video_btn_title = &videoTitle;
    // Lies over the button's title, so it starts hidden; the item holds both nodes and can show
    // one in place of the other.
    item._open_with_video_btn_progress = &spinner(video, "Progress", {0, 0}, 60, Color::white());
    item._open_with_video_btn_progress->setActive(false);
    item._open_with_video_btn_progress->order = 2;

    // Takes the place of the action buttons for a locked song, as plain text with nothing to tap.
    Node& lock = PanelLook::text(panel, "LockText", {kActionX, 0}, {}, 36, PanelLook::kSoftText, true);
    item.lockText = &lock;
}

// A heading without a card. The title ends at 440, just before the star, which begins at 453, and
// the line fills the space to the left up to -410.
void buildHeader(Node& row, MyListItem& item) {
    Node& header = row.addChild("NotDownloadedHeader");
    item._not_downloade_header = &header;
    PanelLook::text(header, "Title", {440, 0}, "دانلود نشده", 44, PanelLook::kGold, true, TextAlign::Right);
    ViewKit::addShape(header, "Line", Shape::RoundedRect, {-60, 0}, {700, 6}, PanelLook::kGold.withAlpha(0.35F))
        .sprite->cornerRadius = 3;
    ViewKit::addIcon(header, "Mark", GameShapes::kStar, {470, 0}, {34, 34}, PanelLook::kGold);
}

// Uses the song panel's columns for icon, texts and action, so ads line up with the songs around
// them.
void buildAd(Node& row, MyListItem& item) {
    Node& panel = card(row, "AdPanel");
    item._adPanel = &panel;
    Node& badge = ViewKit::addShape(panel, "Badge", Shape::RoundedRect, {440, 78}, {76, 36}, PanelLook::kGold);
    badge.sprite->cornerRadius = 12;
    badge.order = 3;
    PanelLook::text(badge, "Text", {0, 0}, "تبلیغ", 22, PanelLook::kNight, true).order = 1;
    Node& frame = ViewKit::addShape(panel, "IconFrame", Shape::RoundedRect, {kCoverX, 0}, {176, 176}, PanelLook::kDusk);
    frame.sprite->cornerRadius = 30;
    frame.order = 1;
    Node& icon = ViewKit::addShape(frame, "Icon", Shape::Rect, {0, 0}, {110, 110}, MyListItem::redColor);
    icon.order = 1;
    item._adPanel_image = &icon;
    item._adPanel_title = &rightText(panel, "Title", {kTextRight, 40}, 42, Color::white(), true);
    item._adPanel_title->order = 1;
    item._adPanel_subTitle = &rightText(panel, "SubTitle", {kTextRight, -30}, 28, PanelLook::kSoftText, false);
    // Wrapped at 480 the text reaches from 270 to -210, which stays 30 clear of the action
    // button's right edge at -240.
    item._adPanel_subTitle->label->wrapWidth = 480;
    item._adPanel_subTitle->order = 1;
    Node& action = ViewKit::addButton(panel, "Action", {kActionX, 0}, {230, 90}, kDownloadColor, "", {});
    action.order = 1;
    Node& caption = *action.find("Caption");
    caption.label->fontSize = 34;
    item._adPanel_btnTitle = &caption;
    // The caption gets a button of its own with the full size of the action, since the caption is
    // the node the item holds. No click is set here.
    caption.button = Button{.size = {230, 90}};
}

// The spinner and the retry button share one spot, for waiting and for a failed try; the item has
// to switch between them. The text beside them wraps at 700, which takes it to -410, inside the
// card.
void buildWaiting(Node& row, MyListItem& item) {
    Node& panel = card(row, "WaitingPanel");
    item._waitingPanel = &panel;
    item._waitingPanel_progress = &spinner(panel, "Progress", {380, 0}, 90, PanelLook::kLanes[0]);
    Node& retry = roundButton(panel, "Retry", {380, 0}, 110, PanelLook::kLanes[3], Shape::PlayIcon,
                              [&item] { item.onRetryClicked(); });
    item._waitingPanel_retry = &retry;
    Node& text = rightText(panel, "Text", {290, 0}, 34, Color::white(), false);
    text.label->wrapWidth = 700;
    item._waitingPanel_text = &text;
}

}  // namespace

// Fills the item's links first, then its views. The links are borrowed pointers that must outlive
// the row, and `adService` may be null on a screen without an ad loader.
MyListItem& MusicRowLayout::build(Node& row, const Bindings& bindings) {
    MyListItem& item = row.addComponent<MyListItem>();
    item.listContoller = bindings.list;
    item.downloads = bindings.downloads;
    item.adService = bindings.adService;
    item.allMusicLevelCounts = bindings.allMusicLevelCounts;
    item.unlockSongPlacement = bindings.unlockSongPlacement;
    buildSong(row, item);
    buildHeader(row, item);
    buildAd(row, item);
    buildWaiting(row, item);
    // Nothing shows until the list binds the row.
    for (Node* panel : {item._musicItemPanel, item._not_downloade_header, item._adPanel, item._waitingPanel}) {
        panel->setActive(false);
    }
    return item;
}

// The bindings are captured by value because the list can make rows after the caller's own struct
// is gone. What their pointers refer to still has to live as long as the list.
ListItemTemplate MusicRowLayout::rowTemplate(const Bindings& bindings) {
    return {kRowSize, [bindings](Node& row) { build(row, bindings); }};
}

}  // namespace beatfall
