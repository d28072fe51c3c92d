/*
 * Draws the splash and starts the script whose progress it shows. openAsFirstScreen registers the
 * screens, then loads this one by name, which brings the registered build function into play.
 * build stacks the picture by order (background -100, glow -90, lane lines -80, then notes, title
 * and bar) and adds the start-up script last. A small component on the bar's fill reads that
 * script's progress at each update.
 */
#include "screens/StartupScreenLayout.h"

#include <string>

#include "catalogue/DownloadHelper.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/PlayerTexts.h"
#include "level/ColorUtils.h"
#include "screens/FirstSceneScript.h"
#include "screens/MenuScreenLayout.h"
#include "screens/PlayScreenLayout.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr int kLanes = 6;
constexpr float kLaneSpacing = 150.0F;
constexpr Vec2 kBarSize{640, 26};

// Fills the loading bar over the splash.
class SplashBar : public Component {
public:
    SplashBar(const FirstSceneScript& script, Node& fill) : script_(script), fill_(fill) {}
    // The floor keeps a stub of the bar in sight at zero progress: 640 * 0.04 is 25.6 units, about
    // the bar's height.
    void update() override { fill_.sprite->fill = std::max(0.04F, script_.splashFraction()); }

private:
    const FirstSceneScript& script_;
    Node& fill_;
};

// Six lanes in the play field's colours, numbered from the right, each with a note on its way down.
void buildLanes(Node& canvas) {
    for (int lane = 0; lane < kLanes; ++lane) {
        // Centres the lanes on 0: lane 0 stands at -375 and lane 5 at 375, while the colour number
        // runs the other way, from 6 down to 1.
        const float x = -kLaneSpacing * 2.5F + kLaneSpacing * static_cast<float>(lane);
        const Color color = ColorUtils::getLaneColor(kLanes - lane);
        ViewKit::addShape(canvas, "Lane" + std::to_string(lane), Shape::Rect, {x, 120}, {6, 1500},
                          color.withAlpha(0.16F))
            .order = -80;
        // 7 leaves 1 when divided by 6, so the remainder is the lane itself: the notes step down
        // from 560 in lane 0 to 10 in lane 5.
        const float y = 560.0F - 110.0F * static_cast<float>((lane * 7) % kLanes);
        ViewKit::addShape(canvas, "NoteGlow" + std::to_string(lane), Shape::Circle, {x, y}, {150, 150},
                          color.withAlpha(0.18F));
        ViewKit::addShape(canvas, "Note" + std::to_string(lane), Shape::Circle, {x, y}, {92, 92}, color);
    }
}

}  // namespace

void StartupScreenLayout::registerWith(Engine& engine) {
    // A repeated call changes nothing, so callers need not check first.
    if (engine.screens().hasScreen(kScreenName)) return;
    engine.screens().registerScreen(kScreenName, ScreenDefinition{{}, &StartupScreenLayout::build});
}

void StartupScreenLayout::openAsFirstScreen(Engine& engine) {
    MenuScreenLayout::registerWith(engine);
    registerPlayScreen(engine);
    registerWith(engine);
    engine.screens().load(kScreenName);
}

void StartupScreenLayout::build(Scene& scene) {
    Node& canvas = scene.canvas();
    ViewKit::addShape(canvas, "Background", Shape::Rect, {0, 0}, {1080, 1920}, ViewKit::kNight).order = -100;
    ViewKit::addShape(canvas, "Glow", Shape::Circle, {0, -80}, {1000, 1000}, ViewKit::kDialogRim.withAlpha(0.08F))
        .order = -90;
    buildLanes(canvas);
    ViewKit::addShape(canvas, "TitlePlate", Shape::RoundedRect, {0, -250}, {760, 230}, ViewKit::kDialog)
        .sprite->cornerRadius = ViewKit::kCorner;
    ViewKit::addLabel(canvas, "Title", {0, -250}, 120, Color::white(), PlayerTexts::kMenuTitle);
    ViewKit::addShape(canvas, "BarTrack", Shape::RoundedRect, {0, -560}, kBarSize, Color{1, 1, 1, 0.12F})
        .sprite->cornerRadius = kBarSize.y / 2;
    Node& fill = ViewKit::addShape(canvas, "BarFill", Shape::RoundedRect, {0, -560}, kBarSize, ViewKit::kGold);
    fill.sprite->cornerRadius = kBarSize.y / 2;
    ViewKit::addLabel(canvas, "Loading", {0, -640}, 40, Color{1, 1, 1, 0.7F}, PlayerTexts::kStartupLoading);

    DownloadHelper::createIn(scene);
    Node& first = scene.world().addChild("FirstScene");
    const FirstSceneScript& script = first.addComponent<FirstSceneScript>();
    // The bar keeps references, so the script has to exist before it and must live as long as the
    // fill.
    fill.addComponent<SplashBar>(script, fill);
}

}  // namespace beatfall
