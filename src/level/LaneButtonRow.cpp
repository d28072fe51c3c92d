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
constexpr Color kButtonBase{0.035F, 0.035F, 0.075F, 1};
constexpr Color kErrorColor = Color::rgb255(255, 40, 70, 0.62F);
constexpr float kHighlightAlpha = 0.5F;
constexpr float kImageCornerRadius = 7;  // interface units
constexpr float kLipHeight = 0.06F;      // world units
constexpr float kRimWidth = 0.05F;       // world units of the pad's coloured rim, as the screen is drawn
constexpr float kLipGlowHeight = 0.22F;  // world units

Color mix(Color from, Color to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share,
            from.a + (to.a - from.a) * share};
}

// The centre of lane n (from the right) as the screen is drawn, for four lanes.
Vec2 drawnButtonCenter(int positionNumberFromRight, Vec2 field) {
    const float divider = SizeUtils::getDividerWith();
    const float width = (field.x - divider * (kDrawnLanes - 1)) / kDrawnLanes;
    const auto n = static_cast<float>(positionNumberFromRight);
    return {field.x / 2 - width * (2 * n - 1) / 2 - divider * (n - 1), SizeUtils::kButtonHeight / 2 - field.y / 2};
}

// A part of the pad, in the button's unit square (x −0.5…0.5, y −0.5…0.5), given by its vertical extent in world
// units below the button's top edge so that lips and bands keep their thickness whatever the button's scale.
Node& addPadPart(Node& button, std::string name, float fromTop, float height, float widthShare, Sprite sprite) {
    Node& part = button.addChild(std::move(name));
    const float unitHeight = height / SizeUtils::kButtonHeight;
    part.scale = {widthShare, unitHeight};
    part.position = {0, 0.5F - fromTop / SizeUtils::kButtonHeight - unitHeight / 2};
    part.sprite = std::move(sprite);
    return part;
}

// A pad in the lane's colour: a key whose rim shows the lane's colour around a dark tinted face, a bright lip where
// circles arrive, a lighter top cell above the line across the buttons (hits there score more) and a grip mark low
// on the key. The button's own picture is the rim, so the pad paints each pixel about twice, not three times.
Node& addButton(Node& worldParent, int n, Vec2 field) {
    const std::string name = "Button" + std::to_string(n);
    Node& button = worldParent.addChild(name);
    const float width = (field.x - SizeUtils::getDividerWith() * (kDrawnLanes - 1)) / kDrawnLanes;
    button.scale = {width, SizeUtils::kButtonHeight};
    button.position = drawnButtonCenter(n, field);
    const Color lane = ColorUtils::getLaneColor(n);
    button.sprite = Sprite{.shape = Shape::Rect, .color = mix(kButtonBase, lane, 0.42F)};
    button.collider = Collider{.tag = name};

    // Children live in the button's unit square, so they follow its size on every difficulty.
    const float topCell = SizeUtils::getButtonTopCellHeight();
    const float faceShare = 1 - kRimWidth * 2 / width;
    addPadPart(button, "Face", kRimWidth, SizeUtils::kButtonHeight - kRimWidth * 2, faceShare,
               Sprite{.shape = Shape::RoundedRect, .color = mix(kButtonBase, lane, 0.12F), .cornerRadius = 0.1F});
    addPadPart(button, "TopCell", kRimWidth, topCell - kRimWidth, faceShare,
               Sprite{.shape = Shape::RoundedRect, .color = lane.withAlpha(0.12F), .cornerRadius = 0.1F});
    addPadPart(button, "Grip", SizeUtils::kButtonHeight - 0.55F, 0.07F, 0.34F,
               Sprite{.shape = Shape::RoundedRect, .color = lane.withAlpha(0.55F), .cornerRadius = 0.5F});
    addPadPart(button, "LipGlow", 0, kLipGlowHeight, 1, Sprite{.shape = Shape::Rect, .color = lane.withAlpha(0.28F)});
    addPadPart(button, "Glow", 0, kLipHeight, 1, Sprite{.shape = Shape::Rect, .color = lane});
    return button;
}

Node& addImage(Node& parent, std::string name, Vec2 position, Vec2 size, Color color) {
    Node& image = parent.addChild(std::move(name));
    image.position = position;
    image.sprite =
        Sprite{.shape = Shape::RoundedRect, .size = size, .color = color, .cornerRadius = kImageCornerRadius};
    image.setActive(false);
    return image;
}

// A white cross in the middle of the error image. The button resizes the image's width only, so the mark, centred
// and of its own size, stays right on every difficulty.
void addErrorMark(Node& errorImage) {
    Node& mark = errorImage.addChild("Mark");
    for (float angle : {45.0F, -45.0F}) {
        Node& bar = mark.addChild("Bar");
        bar.rotation = angle;
        bar.sprite = Sprite{.shape = Shape::RoundedRect, .size = {30, 6}, .color = Color::white(), .cornerRadius = 3};
    }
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
        addErrorMark(error);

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
