/*
 * Builds the node tree of the play screen and hands the pointers the play needs to one
 * CameraScript. The builders run in an order they depend on: the measures are set first, the audio
 * source exists before the rewards take its raw pointer, and the score is built before the circle
 * template and the turntable use it. World nodes are sized from the camera's visible field, while
 * canvas nodes use fixed canvas units. Parents own the nodes, and the scripts keep plain pointers
 * to them.
 */
#include "level/PlayScreenLayout.h"

#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"
#include "level/CircleFactory.h"
#include "level/ColorUtils.h"
#include "level/DefaultPlayFlowHandlers.h"
#include "level/DividerScript.h"
#include "level/EventManager.h"
#include "level/LaneButtonRow.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/StarterCircleView.h"
#include "level/TutorialOverlayView.h"
#include "level/VerticalLineScript.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/RewardsCanvasScript.h"

namespace beatfall {
namespace {

constexpr Color kNight{0.035F, 0.03F, 0.085F, 1};
constexpr Color kDusk{0.075F, 0.045F, 0.16F, 1};
constexpr Color kPanel{0.09F, 0.08F, 0.17F, 0.82F};
constexpr Color kGold = Color::rgb255(255, 205, 60);
constexpr Color kDimSlot{1, 1, 1, 0.14F};
constexpr float kStripAlpha = 0.10F;
// Halved where the glows are made, so a glow starts at an alpha of 0.11.
constexpr float kOverlayAlpha = 0.22F;
// Six lanes, the widest picture built here, have five gaps between them.
constexpr int kDividers = 5;
constexpr const char* kSpinClip = "spin";

// Width of one lane once the gaps are taken out; there is one divider fewer than there are lanes.
// With a field 6 wide, 4 lanes and a divider of 0.1 it is (6 - 0.3) / 4 = 1.425. The lane count
// must be at least 1, since it divides.
float laneWidth(float fieldWidth, int lanes) {
    return (fieldWidth - SizeUtils::getDividerWith() * static_cast<float>(lanes - 1)) / static_cast<float>(lanes);
}

// Index 0 is the leftmost lane and the row is centred on x = 0. For a field 6 wide, 4 lanes and a
// 0.1 divider the pitch is 1.525 and the centres are -2.2875, -0.7625, 0.7625 and 2.2875, so the
// outer lanes end exactly at the field's edges, -3 and 3.
float laneCentre(float fieldWidth, int lanes, int index) {
    const float pitch = laneWidth(fieldWidth, lanes) + SizeUtils::getDividerWith();
    return (static_cast<float>(index) - static_cast<float>(lanes - 1) / 2.0F) * pitch;
}

// The sprite is set here, so callers may reach through node.sprite at once to give it a corner
// radius or a ring width.
Node& addShape(Node& parent, std::string name, Shape shape, Vec2 position, Vec2 size, Color color) {
    Node& node = parent.addChild(std::move(name));
    node.position = position;
    node.sprite = Sprite{.shape = shape, .size = size, .color = color};
    return node;
}

// The text starts empty but the label exists, so label->text can be written later without creating
// it.
Node& addLabel(Node& parent, std::string name, Vec2 position, float fontSize, Color color, TextAlign align) {
    Node& node = parent.addChild(std::move(name));
    node.position = position;
    node.label = Label{.text = "", .fontSize = fontSize, .bold = true, .color = color, .align = align};
    return node;
}

// One lane picture for a lane count: a soft strip per lane from the buttons up to the top edge.
Node& addLaneStrips(Node& parent, std::string name, int lanes, Vec2 field, float alpha) {
    Node& group = parent.addChild(std::move(name));
    // The strip fills what the buttons leave, so its centre lies half a button height above the
    // middle. In a field 10 high with buttons of 2 it is 8 high around y = 1, from -3 up to 5.
    const float height = field.y - SizeUtils::kButtonHeight;
    for (int i = 0; i < lanes; ++i) {
        addShape(group, "Strip" + std::to_string(i), Shape::Rect,
                 {laneCentre(field.x, lanes, i), SizeUtils::kButtonHeight / 2.0F}, {laneWidth(field.x, lanes), height},
                 Color{1, 1, 1, alpha});
    }
    return group;
}

// A glow just above the buttons, where circles are hit.
Node& addLaneOverlay(Node& parent, std::string name, int lanes, Vec2 field) {
    Node& group = parent.addChild(std::move(name));
    // World y of the buttons' upper edge, as the field's bottom is at -field.y / 2: a field 10
    // high with buttons of 2 gives -3. A glow 0.7 high, centred 0.35 above that, rests on the
    // edge.
    const float top = SizeUtils::kButtonHeight - field.y / 2.0F;
    for (int i = 0; i < lanes; ++i) {
        addShape(group, "Glow" + std::to_string(i), Shape::RoundedRect, {laneCentre(field.x, lanes, i), top + 0.35F},
                 {laneWidth(field.x, lanes) * 0.92F, 0.7F}, Color{1, 1, 1, kOverlayAlpha * 0.5F})
            .sprite->cornerRadius = 0.2F;
    }
    return group;
}

// The backdrop under the button row, one pad a lane.
Node& addButtonBacks(Node& parent, std::string name, int lanes, Vec2 field) {
    Node& group = parent.addChild(std::move(name));
    for (int i = 0; i < lanes; ++i) {
        // With a field 10 high and buttons of 2, the centre is at -4 and the pad covers -5 to -3,
        // meeting the strips without a gap.
        addShape(group, "Back" + std::to_string(i), Shape::Rect,
                 {laneCentre(field.x, lanes, i), SizeUtils::kButtonHeight / 2.0F - field.y / 2.0F},
                 {laneWidth(field.x, lanes), SizeUtils::kButtonHeight}, Color{0.02F, 0.02F, 0.05F, 1});
    }
    return group;
}

// A single swell: the scale rises from 1 to 1.25 at 0.15 seconds and is back at 1 by 0.4, so the
// node ends at its normal size.
AnimationClip popClip(std::string name) {
    AnimationClip clip{std::move(name), {}, false};
    clip.curves.push_back({AnimatedProperty::Scale, {{0, 1}, {0.15F, 1.25F}, {0.4F, 1}}});
    return clip;
}

}  // namespace

void registerPlayScreen(Engine& engine) {
    ScreenDefinition definition;
    // The empty list gives this screen no preload steps to wait for.
    definition.preload = [](Engine&) { return std::vector<std::function<bool()>>{}; };
    definition.build = &PlayScreenLayout::build;
    engine.screens().registerScreen(PlayScreenLayout::kScreenName, std::move(definition));
}

// Finds the controller by node name; null when the world has no such node.
CameraScript* PlayScreenLayout::cameraScriptOf(Scene& scene) {
    Node* node = scene.world().find(kControllerNodeName);
    return node != nullptr ? node->getComponent<CameraScript>() : nullptr;
}

// The name is a literal here and again in build; if the two differ, this returns null.
DefaultPlayFlowHandlers* PlayScreenLayout::defaultFlowOf(Scene& scene) {
    Node* node = scene.world().find("PlayFlow");
    return node != nullptr ? node->getComponent<DefaultPlayFlowHandlers>() : nullptr;
}

void PlayScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    // The measures of this screen come from this engine's camera (a new engine may have a new screen size).
    SizeUtils::reset();
    // The reset must come before this call, because it clears the camera as well. The lane widths
    // and buttons built below are measured through it.
    SizeUtils::useCamera(engine.camera());
    Node& world = scene.world();
    Node& canvas = scene.canvas();

    // The bus first: the controller and the circles register with it when they become active.
    world.addChild("EventManager").addComponent<EventManager>();
    Node& controllerNode = world.addChild(kControllerNodeName);
    auto& camera = controllerNode.addComponent<CameraScript>();
    Node& flowNode = world.addChild("PlayFlow");
    auto& flow = flowNode.addComponent<DefaultPlayFlowHandlers>();
    flow.cameraScript = &camera;
    camera.flow = &flow;
    // Created before buildScoreAndRewards, which passes this source's raw pointer to the rewards
    // script.
    camera.audioSource = engine.mixer().createSource();
    camera.fastMusicAudioSource = engine.mixer().createSource();

    buildBackground(world);
    buildLaneImages(world, camera);

    for (int n = 1; n <= kDividers; ++n) {
        Node& divider = world.addChild("Divider" + std::to_string(n));
        divider.sprite = Sprite{.shape = Shape::Rect, .color = Color{1, 1, 1, 0.16F}};
        divider.addComponent<DividerScript>(n);
    }
    Node& line = world.addChild("VerticalLine");
    line.sprite = Sprite{.shape = Shape::Rect, .color = Color{1, 1, 1, 0.45F}};
    line.addComponent<VerticalLineScript>();

    Node& buttonsParent = world.addChild("Buttons");
    Node& laneImages = canvas.addChild("LaneImagesLayer");
    LaneButtonRow row = buildLaneButtonRow(buttonsParent, laneImages);

    // Must run before the next two steps: the circle template is given camera.scoreScript, and the
    // turntable moves the score's text onto itself. Run later, the template would get a pointer
    // not yet set and the text would stay in the top bar.
    buildScoreAndRewards(canvas, camera);
    camera.circle = CircleFactory::buildTemplate(world, &camera, camera.scoreScript);
    buildTurntable(canvas, camera);
    buildCounters(canvas, camera);

    StarterCircleView starter = buildStarterCircle(canvas);
    starter.script->cameraScript = &camera;
    camera.StarterCircleGO = starter.root;
    camera.StarterCircleScript = starter.script;
    // The node may carry no button, so both the pointer and the button are checked. The callback
    // keeps a reference to the camera script and must not outlive the controller node.
    if (starter.playButton != nullptr && starter.playButton->button) {
        starter.playButton->button->onClick = [&camera] { camera.onPlayButtonClick(); };
    }
    if (starter.endGameCircleImage != nullptr && starter.endGameCircleImage->button) {
        starter.endGameCircleImage->button->onClick = [&camera] {
            // The flow is read at the click, so a handler put in place after this build gets the
            // call.
            if (camera.flow != nullptr) camera.flow->onEndGame();
        };
    }

    TutorialOverlayView tutorial = buildTutorialOverlay(canvas);
    // Far above the score text's 10, so the tutorial lies over the rest of the canvas.
    tutorial.root->order = 100;
    camera.tutorialPanel = tutorial.root;

    // Addresses of the six separate fields, so the loop can fill them by number. kMaxLanes must
    // not exceed the six entries, as the loop indexes this array up to kMaxLanes - 1.
    Node** warnings[] = {&camera.warning1, &camera.warning2, &camera.warning3,
                         &camera.warning4, &camera.warning5, &camera.warning6};
    for (int n = 1; n <= LaneButtonRow::kMaxLanes; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        *warnings[index] = row.errorImages[index];
        // Buttons are wired last because they need the starter circle and the tutorial, both built
        // after the row. The loop runs to kMaxLanes, not to the lane count of the current
        // difficulty.
        BottomButttonScript* script = row.scripts[index];
        script->cameraScript = &camera;
        script->starterCircle = starter.script;
        script->tutorialBackgroundScript = tutorial.backgroundScript;
    }
}

void PlayScreenLayout::buildBackground(Node& world) {
    const Vec2 field = world.scene()->engine().camera().visibleSize();
    // A fifth larger than the visible field, so a tenth of it spills over each edge.
    Node& background = addShape(world, "Background", Shape::Rect, {0, 0}, {field.x * 1.2F, field.y * 1.2F}, kNight);
    background.order = -100;
    // A warm haze towards the top and two faint rings give the night its depth.
    addShape(background, "Haze", Shape::Rect, {0, field.y * 0.3F}, {field.x * 1.2F, field.y * 0.5F},
             kDusk.withAlpha(0.7F));
    // At 1.1 times the field's width this ring runs off both sides, while the inner one at 0.7
    // fits.
    Node& ring = addShape(background, "Ring", Shape::Ring, {0, field.y * 0.12F}, {field.x * 1.1F, field.x * 1.1F},
                          Color{1, 1, 1, 0.04F});
    ring.sprite->ringWidth = 0.01F;
    Node& inner = addShape(background, "InnerRing", Shape::Ring, {0, field.y * 0.12F}, {field.x * 0.7F, field.x * 0.7F},
                           Color{1, 1, 1, 0.05F});
    inner.sprite->ringWidth = 0.012F;
}

// Builds the pictures for 4, 5 and 6 lanes up front, so a change of lane count needs nodes
// switched on and off, not rebuilt. The visible size is read once, so the pictures do not follow a
// later change of it.
void PlayScreenLayout::buildLaneImages(Node& world, CameraScript& camera) {
    const Vec2 field = world.scene()->engine().camera().visibleSize();
    Node& images = world.addChild("LaneImages");
    camera.lines = &addLaneStrips(images, "lines", 4, field, kStripAlpha);
    camera.lines5 = &addLaneStrips(images, "lines5", 5, field, kStripAlpha);
    camera.lines6 = &addLaneStrips(images, "lines6", 6, field, kStripAlpha);
    camera.linesOverlay = &addLaneOverlay(images, "linesOverlay", 4, field);
    camera.linesOverlay5 = &addLaneOverlay(images, "linesOverlay5", 5, field);
    camera.linesOverlay6 = &addLaneOverlay(images, "linesOverlay6", 6, field);
    camera.bgBtns = &addButtonBacks(images, "bgBtns", 4, field);
    camera.buttons5 = &addButtonBacks(images, "buttons5", 5, field);
    camera.buttons6 = &addButtonBacks(images, "buttons6", 6, field);
    // The four-lane set stays active as the starting state; leaving one of these on would draw two
    // lane grids over each other.
    for (Node* spare :
         {camera.lines5, camera.lines6, camera.linesOverlay5, camera.linesOverlay6, camera.buttons5, camera.buttons6}) {
        spare->setActive(false);
    }
}

void PlayScreenLayout::buildTurntable(Node& canvas, CameraScript& camera) {
    Node& holder = canvas.addChild("Turntable");
    // Hangs from the middle of the canvas's top edge, with the disc's centre 190 units below it.
    holder.anchor = {0.5F, 1};
    holder.position = {0, -190};
    Node& disc = addShape(holder, "gramaphoneDisk", Shape::Circle, {0, 0}, {300, 300}, Color{0.04F, 0.04F, 0.06F, 1});
    for (int groove = 0; groove < 3; ++groove) {
        // Gives 270, 230 and 190, which keeps the grooves between the 300 disc and the 130 label.
        const float size = 270.0F - 40.0F * static_cast<float>(groove);
        Node& ring =
            addShape(disc, "Groove" + std::to_string(groove), Shape::Ring, {0, 0}, {size, size}, Color{1, 1, 1, 0.10F});
        ring.sprite->ringWidth = 0.015F;
    }
    addShape(disc, "Label", Shape::Circle, {0, 0}, {130, 130}, ColorUtils::getLaneColor(6).withAlpha(0.9F));
    // A bright notch shows the disc turning.
    addShape(disc, "Notch", Shape::RoundedRect, {0, 100}, {14, 40}, kGold).sprite->cornerRadius = 6;
    disc.animator = Animator{};
    AnimationClip spin{kSpinClip, {}, true};
    // One full turn in 1.8 seconds; the loop joins without a jump, as -360 and 0 degrees look the
    // same.
    spin.curves.push_back({AnimatedProperty::Rotation, {{0, 0}, {1.8F, -360}}});
    disc.animator->addClip(std::move(spin));
    // The clip is started here but held still by the zero speed, so raising the speed is enough to
    // set the disc turning.
    disc.animator->play(kSpinClip);
    disc.animator->speed = 0;  // it turns while the music plays
    // Points into the disc's own animator, so it holds only as long as the disc does.
    camera.gramaphoneDiskAnimator = &*disc.animator;
    // The running score sits on the disc's label.
    if (camera.scoreScript != nullptr && camera.scoreScript->scoreText != nullptr) {
        // The text hangs on the holder, not on the disc, so it stays upright while the disc turns.
        // The holder already sits at -190, so the text's own -190 from the top bar has to become
        // 0.
        Node::reparent(*camera.scoreScript->scoreText, holder);
        camera.scoreScript->scoreText->position = {0, 0};
        camera.scoreScript->scoreText->order = 10;
    }
}

void PlayScreenLayout::buildCounters(Node& canvas, CameraScript& camera) {
    // Builds one counter and returns its script. The animator must be in place before its address
    // is taken, since the script keeps a plain pointer to it.
    auto counter = [](Node& parent, std::string name, Vec2 position) -> NegetiveCountScript& {
        Node& root = parent.addChild(std::move(name));
        root.position = position;
        Node& panel = addShape(root, "Panel", Shape::RoundedRect, {0, 0}, {220, 90}, kPanel);
        // Half the panel's height of 90, which rounds the ends into half circles.
        panel.sprite->cornerRadius = 45;
        addShape(root, "Icon", Shape::Heart, {-70, 0}, {48, 44}, Color::rgb255(255, 70, 100));
        // Right alignment lets a longer count grow to the left, away from the limit beside it.
        Node& count = addLabel(root, "errorCountText", {0, 0}, 52, Color::white(), TextAlign::Right);
        Node& limit = addLabel(root, "errorMaxCountText", {40, 0}, 44, Color{1, 1, 1, 0.7F}, TextAlign::Center);
        root.animator = Animator{};
        root.animator->addClip(popClip("start"));
        auto& script = root.addComponent<NegetiveCountScript>();
        script.animator = &*root.animator;
        script.errorCountText = &count;
        script.errorMaxCountText = &limit;
        return script;
    };
    Node& bar = canvas.addChild("ErrorBar");
    bar.anchor = {0.5F, 1};
    camera.negetiveCountScriptInGame = &counter(bar, "negetiveCountScriptInGame", {-400, -340});
    // The pause dialog's copy waits, hidden, for the dialog that will show it.
    Node& pauseHolder = canvas.addChild("PauseDialogCounter");
    pauseHolder.setActive(false);
    camera.negetiveCountScriptInPaues = &counter(pauseHolder, "negetiveCountScriptInPaues", {0, 0});
}

void PlayScreenLayout::buildScoreAndRewards(Node& canvas, CameraScript& camera) {
    Node& bar = canvas.addChild("TopBar");
    bar.anchor = {0.5F, 1};
    // 260 high around y = -130, so it runs from the top edge down to -260.
    Node& backdrop = addShape(bar, "Backdrop", Shape::Rect, {0, -130}, {1080, 260}, kNight.withAlpha(0.75F));
    backdrop.order = -1;

    Node& rewards = bar.addChild("Rewards");
    rewards.animator = Animator{};
    // Each clip bears the name of its trigger; all four play the same swell on the whole rewards
    // node.
    for (const char* trigger : {"start1StarsAnim", "start2StarsAnim", "start3StarsAnim", "start3CrownsAnim"}) {
        rewards.animator->addClip(popClip(trigger));
    }
    auto& script = rewards.addComponent<RewardsCanvasScript>();
    script.rewardsAnimator = &*rewards.animator;
    // A plain pointer to a source the camera holds; if that source is replaced, this has to be set
    // again.
    script.musicSource = camera.audioSource.get();
    camera.rewardsCanvasScript = &script;

    for (int star = 0; star < 3; ++star) {
        // The stars stand 95 apart, at x -420, -325 and -230.
        const Vec2 at{-420.0F + 95.0F * static_cast<float>(star), -120};
        addShape(rewards, "StarSlot" + std::to_string(star + 1), Shape::Star, at, {80, 80}, kDimSlot);
        // Slightly larger than its slot, 84 against 80, so an active star covers the dim one.
        Node& image = addShape(rewards, "Star" + std::to_string(star + 1), Shape::Star, at, {84, 84}, kGold);
        image.setActive(false);
        script.starImages[static_cast<std::size_t>(star)] = &image;
    }
    Node& crownBg = addShape(rewards, "crownBg", Shape::RoundedRect, {325, -120}, {300, 110}, kPanel);
    crownBg.sprite->cornerRadius = 55;
    script.crownBg = &crownBg;
    auto trophy = [&](const char* name, float x) {
        Node& image = addShape(rewards, name, Shape::Crown, {x, -120}, {78, 70}, kGold);
        image.setActive(false);
        return &image;
    };
    // The names run against the x axis: rightCrown has the smallest x, 235, and leftCrown the
    // largest, 415.
    script.rightCrown = trophy("rightCrown", 235);
    script.centerCrown = trophy("centerCrown", 325);
    script.leftCrown = trophy("leftCrown", 415);
    const Color cup = Color::rgb255(120, 230, 255);
    const Color diamond = Color::rgb255(255, 90, 230);
    // Cups and diamonds are sprite values without nodes of their own, unlike the crowns.
    script.centerCup = Sprite{.shape = Shape::Cup, .size = {70, 74}, .color = cup};
    script.leftCup = script.centerCup;
    script.rightCup = script.centerCup;
    // Copied after the corner radius was set, so both panel variants keep crownBg's size and
    // rounding and differ in colour alone. Later changes to crownBg do not reach them.
    script.CupBg = *crownBg.sprite;
    script.CupBg.color = Color{0.05F, 0.12F, 0.2F, 0.85F};
    script.centerDiamond = Sprite{.shape = Shape::Diamond, .size = {70, 70}, .color = diamond};
    script.leftDiamond = script.centerDiamond;
    script.rightDiamond = script.centerDiamond;
    script.DiamondBg = *crownBg.sprite;
    script.DiamondBg.color = Color{0.18F, 0.05F, 0.2F, 0.85F};

    // Two thin lines under the rewards take the palette's colour with the lanes.
    Node& rewardLines = bar.addChild("starsRewardLines");
    addShape(rewardLines, "Left", Shape::RoundedRect, {-325, -190}, {300, 6}, Color{1, 1, 1, 0.8F});
    addShape(rewardLines, "Right", Shape::RoundedRect, {325, -190}, {300, 6}, Color{1, 1, 1, 0.8F});
    camera.starsRewardLines = &rewardLines;

    Node& scoreNode = bar.addChild("Score");
    auto& score = scoreNode.addComponent<InGameTotalScoreScript>();
    // buildTurntable moves this node out of the bar, so in the finished screen it is found under
    // the turntable.
    score.scoreText = &addLabel(scoreNode, "ScoreText", {0, -190}, 64, Color::white(), TextAlign::Center);
    score.scoreText->label->text = "0";
    camera.scoreScript = &score;
}

}  // namespace beatfall
