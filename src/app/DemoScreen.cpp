/*
 * Registers a screen that puts the engine's shapes, line, icons, labels and animation side by
 * side. The builder fills the scene with nodes that stay where they are placed, except for one
 * box, which a script moves and an animation clip pulses. Script and clip are linked only by the
 * trigger name "pulse".
 */
#include "app/DemoScreen.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"

namespace beatfall {

namespace {

// Slides its node between two points, a beat at a time, and flashes it on arrival.
class ShuttleScript : public Component {
public:
    void start() override { startSequence(shuttle()); }

private:
    // Never finishes by itself; each co_await hands control back to the engine, without which the
    // endless loop would block the frame.
    Sequence shuttle() {
        float direction = 1;
        while (true) {
            // Thirty steps of 0.1 cover 3 units, taking the box from x = -1.5 to 1.5 and back. The
            // step is per frame, so the speed follows the frame rate.
            for (int i = 0; i < 30; ++i) {
                node().position.x += direction * 0.1F;
                co_await nextFrame();
            }
            direction = -direction;
            if (node().animator) node().animator->setTrigger("pulse");
            co_await wait(0.25);
        }
    }
};

// Scale rises from 1 to 1.3 and returns to 1, so the box ends each pulse at its normal size.
AnimationClip pulseClip() { return {"pulse", {{AnimatedProperty::Scale, {{0, 1}, {0.1F, 1.3F}, {0.3F, 1}}}}, false}; }

void buildDemo(Scene& scene) {
    Node& background = scene.world().addChild("background");
    background.sprite = Sprite{Shape::Rect, {20, 20}, Color::rgb255(18, 16, 40)};
    background.order = -10;

    const Color laneColors[] = {Color::rgb255(0, 216, 255), Color::rgb255(0, 255, 150), Color::rgb255(255, 240, 0),
                                Color::rgb255(255, 88, 0)};
    for (int i = 0; i < 4; ++i) {
        Node& circle = scene.world().addChild("circle" + std::to_string(i));
        // Gives x = -2.1, -0.7, 0.7 and 2.1, a row centred on zero.
        circle.position = {-2.1F + 1.4F * static_cast<float>(i), 1.5F};
        circle.sprite = Sprite{Shape::Circle, {0.8F, 0.8F}, laneColors[i]};
        Node& ring = circle.addChild("ring");
        ring.sprite = Sprite{Shape::Ring, {1.0F, 1.0F}, laneColors[i].withAlpha(0.6F), 0, 0.06F};
    }

    Node& box = scene.world().addChild("box");
    box.position = {-1.5F, -1.5F};
    box.sprite = Sprite{Shape::RoundedRect, {1, 1}, Color::rgb255(255, 38, 240), 0.2F};
    box.animator.emplace();
    box.animator->addClip(pulseClip());
    box.addComponent<ShuttleScript>();

    Node& line = scene.world().addChild("line");
    line.line = Line{{-2.8F, -3}, {2.8F, -3}, 0.03F, Color::rgb255(0, 255, 136)};

    const std::string_view icons[] = {GameShapes::kStar,    GameShapes::kCrown, GameShapes::kCup,
                                      GameShapes::kDiamond, GameShapes::kHeart, GameShapes::kCoin};
    for (int i = 0; i < 6; ++i) {
        Node& icon = scene.world().addChild("icon" + std::to_string(i));
        // Six icons 0.9 apart span 4.5 units, from -2.25 to 2.25.
        icon.position = {-2.25F + 0.9F * static_cast<float>(i), -4.0F};
        icon.sprite = GameShapes::sprite(icons[i], {0.7F, 0.7F}, Color::rgb255(255, 200, 40));
    }

    Node& title = scene.canvas().addChild("title");
    title.anchor = {0.5F, 1};
    title.position = {0, -200};
    // Mixes right-to-left text with a digit, so its display order differs from its stored order.
    title.label = Label{"بیت‌فال: داشتن 5 ستاره", 72, true, Color::white(), TextAlign::Center};
    Node& clock = scene.canvas().addChild("clock");
    clock.anchor = {0.5F, 1};
    clock.position = {0, -320};
    clock.label = Label{"01:06:39", 56, false, Color::rgb255(255, 240, 0), TextAlign::Center};
}

}  // namespace

void DemoScreen::registerWith(Engine& engine) {
    engine.screens().registerScreen(kName, ScreenDefinition{{}, buildDemo});
}

}  // namespace beatfall
