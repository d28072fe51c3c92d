#include "level/LaneButtonRow.h"

#include <string>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/BottomButttonScript.h"
#include "level/ColorUtils.h"
#include "level/SizeUtils.h"

namespace beatfall {

namespace {

constexpr int kDrawnLanes = 4;  // the screen is drawn for easy; other difficulties refit at start
constexpr Color kButtonColor{0.055F, 0.06F, 0.11F, 1};
constexpr Color kPadColor{0.085F, 0.09F, 0.16F, 1};
constexpr Color kErrorColor = Color::rgb255(255, 40, 70, 0.5F);
constexpr float kHighlightAlpha = 0.32F;
constexpr float kGlowHeight = 0.05F;  // world units

// The centre of lane n (from the right) as the screen is drawn, for four lanes.
Vec2 drawnButtonCenter(int positionNumberFromRight, Vec2 field) {
    const float divider = SizeUtils::getDividerWith();
    const float width = (field.x - divider * (kDrawnLanes - 1)) / kDrawnLanes;
    const auto n = static_cast<float>(positionNumberFromRight);
    return {field.x / 2 - width * (2 * n - 1) / 2 - divider * (n - 1), SizeUtils::kButtonHeight / 2 - field.y / 2};
}

Node& addButton(Node& worldParent, int n, Vec2 field) {
    const std::string name = "Button" + std::to_string(n);
    Node& button = worldParent.addChild(name);
    const float width = (field.x - SizeUtils::getDividerWith() * (kDrawnLanes - 1)) / kDrawnLanes;
    button.scale = {width, SizeUtils::kButtonHeight};
    button.position = drawnButtonCenter(n, field);
    button.sprite = Sprite{.shape = Shape::Rect, .color = kButtonColor};
    button.collider = Collider{.tag = name};

    // Children live in the button's unit square, so they follow its size on every difficulty.
    Node& pad = button.addChild("Pad");
    pad.scale = {0.9F, 0.94F};
    pad.position = {0, -0.02F};
    pad.sprite = Sprite{.shape = Shape::Rect, .color = kPadColor};

    Node& glow = button.addChild("Glow");
    glow.scale = {1, kGlowHeight / SizeUtils::kButtonHeight};
    glow.position = {0, 0.5F - glow.scale.y / 2};
    glow.sprite = Sprite{.shape = Shape::Rect, .color = ColorUtils::getLaneColor(n)};
    return button;
}

Node& addImage(Node& parent, std::string name, Vec2 position, Vec2 size, Color color) {
    Node& image = parent.addChild(std::move(name));
    image.position = position;
    image.sprite = Sprite{.shape = Shape::Rect, .size = size, .color = color};
    image.setActive(false);
    return image;
}

}  // namespace

LaneButtonRow buildLaneButtonRow(Node& worldParent, Node& canvasParent) {
    Engine& engine = worldParent.scene()->engine();
    const Vec2 field = engine.camera().visibleSize();
    const float canvasPerInterfaceUnit = engine.canvas().area().x / BottomButttonScript::kInterfaceWidth;

    LaneButtonRow row;
    Node& images = canvasParent.addChild("LaneImages");
    images.scale = {canvasPerInterfaceUnit, canvasPerInterfaceUnit};
    row.imagesRoot = &images;
    const Vec2 imagesOrigin = engine.canvas().positionOf(images);
    const Vec2 imageSize{BottomButttonScript::kInterfaceWidth / kDrawnLanes,
                         SizeUtils::kButtonHeight / field.x * BottomButttonScript::kInterfaceWidth};

    for (int n = 1; n <= LaneButtonRow::kMaxLanes; ++n) {
        Node& button = addButton(worldParent, n, field);
        const Vec2 onCanvas = engine.canvas().screenToCanvas(engine.camera().worldToScreen(button.worldPosition()));
        const Vec2 imagePosition = (onCanvas - imagesOrigin) * (1 / canvasPerInterfaceUnit);
        const std::string lane = std::to_string(n);
        Node& selected = addImage(images, "Selected" + lane, imagePosition, imageSize,
                                  ColorUtils::getLaneColor(n).withAlpha(kHighlightAlpha));
        Node& error = addImage(images, "Error" + lane, imagePosition, imageSize, kErrorColor);

        auto& script = button.addComponent<BottomButttonScript>(n);
        script.collider = &button;
        script.spriteRenderer = &button;
        script.selectedImage = &selected;
        script.errorImage = &error;

        const auto index = static_cast<std::size_t>(n - 1);
        row.buttons[index] = &button;
        row.scripts[index] = &script;
        row.selectedImages[index] = &selected;
        row.errorImages[index] = &error;
    }
    return row;
}

}  // namespace beatfall
