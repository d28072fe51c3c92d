#include "level/StarterCircleView.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {

namespace {

constexpr float kCircleSize = 420;  // canvas units
// Below the middle of the field, clear of the top bar.
constexpr float kDropBelowFieldCentre = 40;
constexpr Color kRingColor = Color::rgb255(0, 216, 255);
constexpr Color kDiscColor{0.04F, 0.05F, 0.1F, 0.82F};
constexpr Color kEndGameColor = Color::rgb255(255, 38, 110);

// The middle of the play field above the lane buttons, on the canvas.
Vec2 fieldCentreOnCanvas(Engine& engine, const Node& canvasParent) {
    const Vec2 field = engine.camera().visibleSize();
    const float buttonsTop = SizeUtils::kButtonHeight - field.y / 2;
    const Vec2 world{0, (field.y / 2 + buttonsTop) / 2};
    const Vec2 onCanvas = engine.canvas().screenToCanvas(engine.camera().worldToScreen(world));
    const Vec2 parentScale = canvasParent.worldScale();
    const Vec2 parentOrigin = canvasParent.parent() != nullptr ? engine.canvas().positionOf(canvasParent) : Vec2{};
    return {(onCanvas.x - parentOrigin.x) / parentScale.x, (onCanvas.y - parentOrigin.y) / parentScale.y};
}

Node& addShape(Node& parent, std::string name, Shape shape, float size, Color color, float ringWidth = 0.1F) {
    Node& node = parent.addChild(std::move(name));
    node.sprite = Sprite{.shape = shape, .size = {size, size}, .color = color, .ringWidth = ringWidth};
    return node;
}

Node& addText(Node& parent, std::string name, float fontSize, bool bold, float wrapWidth) {
    Node& node = parent.addChild(std::move(name));
    node.label = Label{.fontSize = fontSize, .bold = bold, .wrapWidth = wrapWidth};
    return node;
}

}  // namespace

StarterCircleView buildStarterCircle(Node& canvasParent) {
    Engine& engine = canvasParent.scene()->engine();
    StarterCircleView view;
    Node& root = canvasParent.addChild("StarterCircleGO");
    root.position = fieldCentreOnCanvas(engine, canvasParent) - Vec2{0, kDropBelowFieldCentre};
    view.root = &root;

    // Everything inside the circle pulses with it.
    Node& circle = root.addChild("CounterCircle");
    circle.animator.emplace();
    view.counterCircle = &circle;
    addShape(circle, "Halo", Shape::Ring, kCircleSize + 70, kRingColor.withAlpha(0.22F), 18);
    addShape(circle, "Disc", Shape::Circle, kCircleSize - 20, kDiscColor);
    addShape(circle, "Ring", Shape::Ring, kCircleSize, kRingColor, 22);

    Node& number = addText(circle, "NumberText", 220, true, 0);
    number.label->text = PersianDigits::of(4);
    number.setActive(false);
    view.numberText = &number;

    Node& play = addShape(circle, "PlayButton", Shape::PlayIcon, 190, Color::white());
    play.position = {18, 0};  // the triangle's weight sits left of its box centre
    // The main button of the screen while it shows: Space or Enter starts the play.
    play.button = Button{.size = {kCircleSize * 0.7F, kCircleSize * 0.7F}, .isDefault = true};
    view.playButton = &play;

    // A badge on the ring's lower right, beside the play button it goes with.
    Node& endGame = addShape(root, "EndGameCircleImage", Shape::Circle, 130, kEndGameColor);
    endGame.position = {kCircleSize * 0.42F, -kCircleSize * 0.42F};
    endGame.button = Button{.size = {160, 160}};
    addShape(endGame, "Stop", Shape::RoundedRect, 48, Color::white()).sprite->cornerRadius = 8;
    endGame.setActive(false);
    view.endGameCircleImage = &endGame;

    Node& description = addText(root, "Description", 46, false, 900);
    description.position = {0, -(kCircleSize / 2 + 110)};
    description.setActive(false);
    view.description = &description;

    auto& script = root.addComponent<StarterCircleCanvasScript>();
    script.counterCircle = &circle;
    script.numberText = &number;
    script.playButton = &play;
    script.endGameCircleImage = &endGame;
    script.description = &description;
    view.script = &script;
    return view;
}

}  // namespace beatfall
