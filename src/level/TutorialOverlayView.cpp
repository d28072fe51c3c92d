#include "level/TutorialOverlayView.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/TutorialBackgroundScript.h"
#include "level/TutorialSelectedMaskScript.h"

namespace beatfall {

namespace {

constexpr Color kShadeColor{0.0F, 0.0F, 0.03F, 0.74F};
constexpr Color kPanelColor{0.07F, 0.08F, 0.15F, 0.94F};
constexpr Color kPanelEdgeColor = Color::rgb255(0, 216, 255);
constexpr int kOverlayOrder = 1000;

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
