#include "level/TutorialOverlayView.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/SizeUtils.h"
#include "level/TutorialBackgroundScript.h"
#include "level/TutorialSelectedMaskScript.h"

namespace beatfall {

namespace {

constexpr Color kShadeColor{0.0F, 0.0F, 0.03F, 0.74F};
constexpr Color kPanelColor{0.07F, 0.08F, 0.15F, 0.94F};
constexpr Color kPanelEdgeColor = Color::rgb255(0, 216, 255);
constexpr Color kFrameColor = Color::rgb255(0, 216, 255, 0.9F);
constexpr int kOverlayOrder = 1000;
constexpr float kFrameWidth = 8;    // canvas units
constexpr Vec2 kArrowSize{70, 46};  // canvas units
constexpr float kArrowGap = 30;     // canvas units between the arrow's tip and the window

// Outlines the window on three sides (its fourth is the screen's bottom edge) and points an arrow down at it, so
// the hint's "lit rectangle" is found at once. The window's square is stretched to the lane button, so sizes are
// given in canvas units and divided by the window's size on the canvas; the frame is a child of the window, not
// one of its shades, and follows it wherever its script places it.
void addWindowFrame(Node& window, Vec2 canvasArea) {
    const Vec2 field = SizeUtils::getScreenSizeInSpace();
    if (field.x <= 0 || field.y <= 0) return;
    const Vec2 button = SizeUtils::getBottomBottonSize();
    const Vec2 windowOnCanvas{canvasArea.x * button.x / field.x, canvasArea.y * button.y / field.y};
    const Vec2 edge{kFrameWidth / windowOnCanvas.x, kFrameWidth / windowOnCanvas.y};
    Node& frame = window.addChild("Frame");
    auto addPart = [&frame](const char* name, Shape shape, Vec2 position, Vec2 size) -> Node& {
        Node& part = frame.addChild(name);
        part.position = position;
        part.sprite = Sprite{.shape = shape, .size = size, .color = kFrameColor};
        return part;
    };
    addPart("Top", Shape::Rect, {0, 0.5F - edge.y / 2}, {1, edge.y});
    addPart("Left", Shape::Rect, {-0.5F + edge.x / 2, 0}, {edge.x, 1});
    addPart("Right", Shape::Rect, {0.5F - edge.x / 2, 0}, {edge.x, 1});
    const Vec2 arrow{kArrowSize.x / windowOnCanvas.x, kArrowSize.y / windowOnCanvas.y};
    addPart("Arrow", Shape::Triangle, {0, 0.5F + (kArrowGap + kArrowSize.y / 2) / windowOnCanvas.y}, arrow).rotation =
        180;
}

}  // namespace

TutorialOverlayView buildTutorialOverlay(Node& canvasParent) {
    Engine& engine = canvasParent.scene()->engine();
    TutorialOverlayView view;
    Node& root = canvasParent.addChild("TutorialPanel");
    root.order = kOverlayOrder;
    view.root = &root;

    // A unit square over the whole screen; its script keeps it so.
    Node& background = root.addChild("Background");
    background.scale = engine.canvas().area();
    view.background = &background;

    Node& window = background.addChild("SelectedMask");
    for (const char* name : TutorialSelectedMaskScript::kShadeNames) {
        Node& shade = window.addChild(name);
        shade.sprite = Sprite{.shape = Shape::Rect, .color = kShadeColor};
    }
    addWindowFrame(window, engine.canvas().area());
    view.window = &window;
    view.mask = &window.addComponent<TutorialSelectedMaskScript>();

    Node& panel = root.addChild("HintPanel");
    panel.position = {0, 260};
    panel.sprite = Sprite{.shape = Shape::RoundedRect, .size = {960, 280}, .color = kPanelColor, .cornerRadius = 36};
    Node& edge = panel.addChild("Edge");
    edge.position = {0, -138};
    edge.sprite = Sprite{.shape = Shape::RoundedRect, .size = {880, 6}, .color = kPanelEdgeColor, .cornerRadius = 3};

    Node& hint = panel.addChild("HintText");
    hint.label = Label{.fontSize = 50, .bold = true, .wrapWidth = 860};
    view.hintText = &hint;

    auto& script = background.addComponent<TutorialBackgroundScript>();
    script.canvasRectTransform = &root;
    script.hintText = &hint;
    view.backgroundScript = &script;

    root.setActive(false);
    return view;
}

}  // namespace beatfall
