/*
 * Builds a full-window ad dialog once, hidden, and refills the same nodes for each ad. build()
 * makes the backdrops, the card and the close button and stores pointers to the views that change.
 * showAd() writes an ad's texts and pictures into those views, hands them to the ad for its taps,
 * then turns on the root and one backdrop. Closing only turns the root off, so the tree stays
 * ready for the next showAd().
 */
#include "shell/NativeAdDialogScript.h"

#include <string>

#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "shell/MyNativeAd.h"
#include "shell/ShellLook.h"

namespace beatfall {
namespace {

constexpr int kDialogOrder = 900;
constexpr std::string_view kShapePrefix = "shape:";
constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1360;
constexpr Color kAction = Color::rgb255(0, 200, 140);

// Skips a node that is missing or carries no label, so showAd() can fill its views without testing
// each one.
void setText(Node* node, std::string text) {
    if (node != nullptr && node->label) node->label->text = std::move(text);
}

void setActive(Node* node, bool active) {
    if (node != nullptr) node->setActive(active);
}

// The ad's views take taps over their whole area, for the ad's click handler.
Node& tappable(Node& node, Vec2 size) {
    node.button = Button{.size = size};
    return node;
}

}  // namespace

// The script is a component of the root it builds. The button handlers below capture that
// component, not a local of this function, so they still work after build() returns, for as long
// as the component lives.
NativeAdDialogScript& NativeAdDialogScript::build(Node& canvas) {
    Node& root = canvas.addChild("NativeAdDialog");
    root.focusScope = true;  // the keyboard stays on the ad, never on the menu it covers
    root.order = kDialogOrder;
    auto& script = root.addComponent<NativeAdDialogScript>();
    // Either backdrop covers the whole window and swallows its taps; the opaque one hides the screen whole.
    constexpr Vec2 canvasSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    script.transparentBg = &tappable(
        ShellLook::shape(root, "transparentBg", Shape::Rect, {0, 0}, canvasSize, ShellLook::kNight.withAlpha(0.72F)),
        canvasSize);
    script.imageBg = &tappable(ShellLook::shape(root, "imageBg", Shape::Rect, {0, 0}, canvasSize, ShellLook::kNight),
                               canvasSize);
    WindowCover::addTo(*script.transparentBg);
    WindowCover::addTo(*script.imageBg);
    ShellLook::shape(*script.imageBg, "Glow", Shape::Circle, {0, 300}, {1100, 1100},
                     ShellLook::kLanes[4].withAlpha(0.12F));

    // Positions are offsets from the parent's centre, so the card reaches 450 to each side and 680
    // up and down.
    Node& card = ShellLook::panel(root, "Card", {0, 0}, {kCardWidth, kCardHeight}, 60);
    Node& mark = ShellLook::shape(card, "AdMark", Shape::RoundedRect, {330, 620}, {150, 60}, ShellLook::kGold, 30);
    ShellLook::text(mark, "Text", {0, 0}, kAdMark, 36, ShellLook::kNight, true);
    Node& frame = ShellLook::shape(card, "BannerFrame", Shape::RoundedRect, {0, 250}, {800, 560}, ShellLook::kDusk, 40);
    // Drawn at 420 by 420, but it takes taps over the whole 800 by 560 frame. The icon below does
    // the same: 110 drawn, 170 tappable.
    script.banner = &tappable(
        ShellLook::shape(frame, "banner", Shape::Outline, {0, 0}, {420, 420}, ShellLook::kLanes[0]), {800, 560});
    Node& iconFrame = ShellLook::shape(card, "IconFrame", Shape::Circle, {300, -140}, {170, 170}, ShellLook::kDusk);
    script.icon = &tappable(ShellLook::shape(iconFrame, "icon", Shape::Outline, {0, 0}, {110, 110}, ShellLook::kGold),
                            {170, 170});
    // Centred at -70 and 540 wide, the title ends at x = 200. The icon's frame starts at 300 - 85
    // = 215, so their tap areas do not overlap.
    script.title = &tappable(ShellLook::text(card, "title", {-70, -140}, "", 60, Color::white(), true), {540, 110});
    script.title->label->wrapWidth = 540;  // beside the icon, on its left
    script.des = &tappable(ShellLook::text(card, "des", {0, -320}, "", 44, ShellLook::kSoftText), {780, 200});
    script.des->label->wrapWidth = 760;
    script.okButton = &ShellLook::shape(card, "okButton", Shape::RoundedRect, {0, -520}, {640, 140}, kAction, 70);
    script.okButton->button = Button{.size = {640, 140}, .onClick = [&script] { script.onOkButtonTapped(); }};
    script.okButtonText = &ShellLook::text(*script.okButton, "okButtonText", {0, 0}, "", 54, Color::white(), true);

    // The circle's near edge is at 760 - 60 = 700, just clear of the card's edge at 680. It hangs
    // on the root, not the card, so its offset counts from the window's centre.
    Node& close = ShellLook::shape(root, "Close", Shape::Circle, {390, 760}, {120, 120}, ShellLook::kDusk);
    ShellLook::shape(close, "Ring", Shape::Ring, {0, 0}, {120, 120}, Color{1, 1, 1, 0.35F}).sprite->ringWidth = 5;
    // Two equal bars, tilted opposite ways, make the cross.
    for (const float angle : {45.0F, -45.0F}) {
        ShellLook::shape(close, "Cross", Shape::RoundedRect, {0, 0}, {58, 11}, Color::white(), 5).rotation = angle;
    }
    // The tap area is larger than the 120 circle and reaches 15 further on each side.
    close.button = Button{.size = {150, 150}, .onClick = [&script] { script.onCancelButtonTaped(); }};

    script.dialog = &root;
    // Hidden until showAd() has something to show.
    root.setActive(false);
    return script;
}

// A name with the prefix selects an outline, any other name an image: "shape:star" gives the
// outline "star", and "star" gives the image "star". Starting from a copy of the view's sprite
// keeps the properties not set here, such as its colour. A name shorter than the prefix, even an
// empty one, goes to the image branch.
Sprite NativeAdDialogScript::pictureOf(std::string_view picture, const Sprite& view) {
    Sprite sprite = view;
    if (picture.substr(0, kShapePrefix.size()) == kShapePrefix) {
        sprite.shape = Shape::Outline;
        sprite.outline = std::string(picture.substr(kShapePrefix.size()));
        // The copied sprite may still hold the previous ad's image, so the field that is not used
        // is emptied in both branches.
        sprite.image.clear();
    } else {
        sprite.shape = Shape::Image;
        sprite.image = std::string(picture);
        sprite.outline.clear();
    }
    return sprite;
}

// A null ad leaves the dialog as it was, shown or hidden. Otherwise the contents are replaced
// before the root is turned on, so the last ad's contents are not shown under the new one.
void NativeAdDialogScript::showAd(MyNativeAd* nativeAd, bool isTransparent) {
    if (nativeAd == nullptr) return;
    setText(title, nativeAd->GetHeadline());
    setText(des, nativeAd->GetDescription());
    setText(okButtonText, nativeAd->GetCallToAction());
    if (icon != nullptr && icon->sprite) icon->sprite = pictureOf(nativeAd->GetIconTexture2D(), *icon->sprite);
    if (banner != nullptr && banner->sprite) {
        banner->sprite = pictureOf(nativeAd->GetImageTexture2D(), *banner->sprite);
    }
    // Done at each show, because the views are reused and must answer for the current ad. The
    // close button is not in this list and keeps the handler from build().
    for (Node* view : {title, des, icon, banner, okButton}) {
        if (view != nullptr) nativeAd->setClickListener(*view);
    }
    setActive(dialog, true);
    // Both are set each time, since the last show may have chosen the other backdrop.
    setActive(transparentBg, isTransparent);
    setActive(imageBg, !isTransparent);
}

void NativeAdDialogScript::onCancelButtonTaped() { setActive(dialog, false); }

void NativeAdDialogScript::onOkButtonTapped() { setActive(dialog, false); }

// False before build() has set the root, and also while a parent of the root is inactive.
bool NativeAdDialogScript::isShown() const { return dialog != nullptr && dialog->activeInHierarchy(); }

}  // namespace beatfall
