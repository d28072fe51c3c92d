/*
 * Makes the shared pieces of the canvas screens as child nodes and returns each one for the caller
 * to adjust. Shapes and labels are the base; panels, buttons, the backdrop and the shade are put
 * together from them. Positions are relative to the parent, and the parent's tree holds the new
 * node, so callers keep only references.
 */
#include "screens/ViewKit.h"

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"

namespace beatfall {
namespace {

// What a colour shows over an opaque one.
constexpr Color shownOver(Color top, Color below) {
    // For the red of a panel's face, the rim over the shade gives 1 * 0.85 + 0.02 * 0.15 = 0.853,
    // and the dialog colour over that gives 0.11 * 0.97 + 0.853 * 0.03, about 0.132. The result is
    // opaque only because the lower colour is taken as opaque.
    const auto mix = [&top](float over, float under) { return over * top.a + under * (1 - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1};
}

// A panel's face is the dialog colour as it shows over the panel's rim over a dialog's shade, made opaque: it
// looks the same, and the renderer need not draw what lies under it.
constexpr Color kFaceOverRim =
    shownOver(ViewKit::kDialog, shownOver(ViewKit::kDialogRim.withAlpha(0.85F), ViewKit::kShade.withAlpha(1)));

}  // namespace

Node& ViewKit::addShape(Node& parent, std::string name, Shape shape, Vec2 position, Vec2 size, Color color) {
    Node& node = parent.addChild(std::move(name));
    node.position = position;
    node.sprite = Sprite{.shape = shape, .size = size, .color = color};
    return node;
}

Node& ViewKit::addLabel(Node& parent, std::string name, Vec2 position, float fontSize, Color color, std::string text) {
    Node& node = parent.addChild(std::move(name));
    node.position = position;
    node.label = Label{.text = std::move(text), .fontSize = fontSize, .bold = true, .color = color};
    return node;
}

// Returns the rim, not the inner face. The rim is 12 larger in both directions, so 6 units show on
// each side, and both share a centre: children added to the rim can be placed as if on the face.
Node& ViewKit::addPanel(Node& parent, std::string name, Vec2 position, Vec2 size) {
    Node& rim = addShape(parent, std::move(name), Shape::RoundedRect, position, {size.x + 12, size.y + 12},
                         kDialogRim.withAlpha(0.85F));
    // The outer radius grows by the same 6 units, which keeps the rim equally wide round the
    // corners.
    rim.sprite->cornerRadius = kCorner + 6;
    addShape(rim, "Face", Shape::RoundedRect, {0, 0}, size, kFaceOverRim).sprite->cornerRadius = kCorner;
    return rim;
}

Node& ViewKit::addButton(Node& parent, std::string name, Vec2 position, Vec2 size, Color color, std::string_view text,
                         std::function<void()> onClick) {
    Node& button = addShape(parent, std::move(name), Shape::RoundedRect, position, size, color);
    button.sprite->cornerRadius = size.y / 2;
    button.button = Button{.size = size, .onClick = std::move(onClick)};
    // The name "Caption" is relied on: StoreLayout finds the label by it to change its size, text
    // or order.
    addLabel(button, "Caption", {0, 0}, kButtonTextSize, Color::white(), std::string(text)).order = 1;
    return button;
}

Node& ViewKit::addBackdrop(Node& canvas) {
    Node& backdrop = addShape(canvas, "Background", Shape::Rect, {0, 0}, kReferenceCanvas, kNight);
    WindowCover::addTo(backdrop);
    backdrop.order = -100;
    // A child of the backdrop, so it stays behind the screen along with it.
    addShape(backdrop, "Glow", Shape::Circle, {0, 260}, {900, 900}, kDialogRim.withAlpha(0.10F)).order = 1;
    return backdrop;
}

Node& ViewKit::addShade(Node& parent) {
    Node& shade = addShape(parent, "Shade", Shape::Rect, {0, 0}, kReferenceCanvas, kShade);
    // It has no action; its presence is what stops touches from reaching the nodes below.
    shade.button = Button{.size = kReferenceCanvas, .focusable = false};
    WindowCover::addTo(shade);
    return shade;
}

Node& ViewKit::addIcon(Node& parent, std::string name, std::string_view outline, Vec2 position, Vec2 size,
                       Color color) {
    Node& node = parent.addChild(std::move(name));
    node.position = position;
    node.sprite = GameShapes::sprite(outline, size, color);
    return node;
}

}  // namespace beatfall
