/*
 * Lays out a full-screen ad dialog once, hidden, and refills it for each ad shown. build creates
 * the nodes and stores pointers to them in the script's public fields; showAd copies the ad's
 * texts and pictures into those views, hands them to the ad for its click handler and then reveals
 * the dialog with one of its two backdrops. Closing only hides the root, so the contents and
 * handlers stay until the next ad replaces them. Views that are not bound are skipped.
 */
#include "ads/NativeAdDialogScript.h"

#include <string>

#include "ads/MyNativeAd.h"
#include "engine/Canvas.h"
#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "game/PanelLook.h"

namespace beatfall {
namespace {

constexpr int kDialogOrder = 900;
constexpr std::string_view kShapePrefix = "shape:";
constexpr float kCardWidth = 900;
constexpr float kCardHeight = 1360;
constexpr Color kAction = Color::rgb255(0, 200, 140);

// A null node, or one without a label, is passed over, so showAd works with only some of the
// fields bound.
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

NativeAdDialogScript& NativeAdDialogScript::build(Node& canvas) {
    Node& root = canvas.addChild("NativeAdDialog");
    root.focusScope = true;  // the keyboard stays on the ad, never on the menu it covers
    root.order = kDialogOrder;
    // The click handlers below capture this reference; they sit on nodes under the same root that
    // holds the script.
    auto& script = root.addComponent<NativeAdDialogScript>();
    // Either backdrop covers the whole window and swallows its taps; the opaque one hides the screen whole.
    constexpr Vec2 canvasSize{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    script.transparentBg = &tappable(
        PanelLook::shape(root, "transparentBg", Shape::Rect, {0, 0}, canvasSize, PanelLook::kNight.withAlpha(0.72F)),
        canvasSize);
    script.imageBg = &tappable(PanelLook::shape(root, "imageBg", Shape::Rect, {0, 0}, canvasSize, PanelLook::kNight),
                               canvasSize);
    WindowCover::addTo(*script.transparentBg);
    WindowCover::addTo(*script.imageBg);
    PanelLook::shape(*script.imageBg, "Glow", Shape::Circle, {0, 300}, {1100, 1100},
                     PanelLook::kLanes[4].withAlpha(0.12F));

    Node& card = PanelLook::panel(root, "Card", {0, 0}, {kCardWidth, kCardHeight}, 60);
    Node& mark = PanelLook::shape(card, "AdMark", Shape::RoundedRect, {330, 620}, {150, 60}, PanelLook::kGold, 30);
    PanelLook::text(mark, "Text", {0, 0}, kAdMark, 36, PanelLook::kNight, true);
    Node& frame = PanelLook::shape(card, "BannerFrame", Shape::RoundedRect, {0, 250}, {800, 560}, PanelLook::kDusk, 40);
    // The picture is drawn at 420 by 420, but taps count over the whole 800 by 560 frame.
    script.banner = &tappable(
        PanelLook::shape(frame, "banner", Shape::Outline, {0, 0}, {420, 420}, PanelLook::kLanes[0]), {800, 560});
    Node& iconFrame = PanelLook::shape(card, "IconFrame", Shape::Circle, {300, -140}, {170, 170}, PanelLook::kDusk);
    script.icon = &tappable(PanelLook::shape(iconFrame, "icon", Shape::Outline, {0, 0}, {110, 110}, PanelLook::kGold),
                            {170, 170});
    script.title = &tappable(PanelLook::text(card, "title", {-70, -140}, "", 60, Color::white(), true), {540, 110});
    // Centred at -70, the text reaches from -340 to 200, just short of the icon's circle, which
    // starts at 215.
    script.title->label->wrapWidth = 540;  // beside the icon, on its left
    script.des = &tappable(PanelLook::text(card, "des", {0, -320}, "", 44, PanelLook::kSoftText), {780, 200});
    script.des->label->wrapWidth = 760;
    script.okButton = &PanelLook::shape(card, "okButton", Shape::RoundedRect, {0, -520}, {640, 140}, kAction, 70);
    // Closing is wired as onClick. NetworkNativeAd puts its click recording in onAddedClick, so
    // one tap does both.
    script.okButton->button = Button{.size = {640, 140}, .onClick = [&script] { script.onOkButtonTapped(); }};
    script.okButtonText = &PanelLook::text(*script.okButton, "okButtonText", {0, 0}, "", 54, Color::white(), true);

    Node& close = PanelLook::shape(root, "Close", Shape::Circle, {390, 760}, {120, 120}, PanelLook::kDusk);
    PanelLook::shape(close, "Ring", Shape::Ring, {0, 0}, {120, 120}, Color{1, 1, 1, 0.35F}).sprite->ringWidth = 5;
    for (const float angle : {45.0F, -45.0F}) {
        PanelLook::shape(close, "Cross", Shape::RoundedRect, {0, 0}, {58, 11}, Color::white(), 5).rotation = angle;
    }
    // This button is not among the views given to the ad, so closing here records no click.
    close.button = Button{.size = {150, 150}, .onClick = [&script] { script.onCancelButtonTaped(); }};

    script.dialog = &root;
    root.setActive(false);
    return script;
}

// Starts from a copy of the view's sprite and changes only what is drawn. For example,
// "shape:star" gives the outline "star", while "ads/star" is kept whole as an image name. The
// field not in use is cleared, so a view can switch between the two kinds from one ad to the next.
Sprite NativeAdDialogScript::pictureOf(std::string_view picture, const Sprite& view) {
    Sprite sprite = view;
    if (picture.substr(0, kShapePrefix.size()) == kShapePrefix) {
        sprite.shape = Shape::Outline;
        sprite.outline = std::string(picture.substr(kShapePrefix.size()));
        sprite.image.clear();
    } else {
        sprite.shape = Shape::Image;
        sprite.image = std::string(picture);
        sprite.outline.clear();
    }
    return sprite;
}

// Fills every view before the dialog becomes active, so the previous ad's contents are not shown
// with the new one.
void NativeAdDialogScript::showAd(MyNativeAd* nativeAd, bool isTransparent) {
    if (nativeAd == nullptr) return;
    setText(title, nativeAd->GetHeadline());
    setText(des, nativeAd->GetDescription());
    setText(okButtonText, nativeAd->GetCallToAction());
    if (icon != nullptr && icon->sprite) icon->sprite = pictureOf(nativeAd->GetIconTexture2D(), *icon->sprite);
    if (banner != nullptr && banner->sprite) {
        banner->sprite = pictureOf(nativeAd->GetImageTexture2D(), *banner->sprite);
    }
    // Repeated for each ad, since the views are reused and their taps must count for the ad now
    // shown.
    for (Node* view : {title, des, icon, banner, okButton}) {
        if (view != nullptr) nativeAd->setClickListener(*view);
    }
    setActive(dialog, true);
    // Both backdrops are set each time, so the one used for the last ad does not remain.
    setActive(transparentBg, isTransparent);
    setActive(imageBg, !isTransparent);
}

void NativeAdDialogScript::onCancelButtonTaped() { setActive(dialog, false); }

void NativeAdDialogScript::onOkButtonTapped() { setActive(dialog, false); }

// Asks about the hierarchy, so a dialog under a hidden parent does not count as shown.
bool NativeAdDialogScript::isShown() const { return dialog != nullptr && dialog->activeInHierarchy(); }

}  // namespace beatfall
