#include "screens/PlayScreenLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"
#include "game/PersianDigits.h"
#include "level/BottomButttonScript.h"
#include "level/CameraScript.h"
#include "level/CircleFactory.h"
#include "level/ColorUtils.h"
#include "level/DividerScript.h"
#include "level/EventManager.h"
#include "level/HitTimingBar.h"
#include "level/LaneButtonRow.h"
#include "level/PadMarks.h"
#include "level/ReplayWatch.h"
#include "level/SizeUtils.h"
#include "level/StarterCircleCanvasScript.h"
#include "level/StarterCircleView.h"
#include "level/TutorialOverlayView.h"
#include "level/VerticalLineScript.h"
#include "play/InGameTotalScoreScript.h"
#include "play/NegetiveCountScript.h"
#include "play/RewardsCanvasScript.h"
#include "play/rules/EndOfPlayFlow.h"
#include "play/rules/PauseFlow.h"
#include "play/rules/PlaySession.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayRefusal.h"
#include "screens/DefaultPlayFlowHandlers.h"
#include "screens/PlayAnalyticsEvents.h"
#include "screens/PlayDialogsLayout.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr Color kDusk{0.085F, 0.048F, 0.165F, 1};
constexpr Color kPanel{0.09F, 0.08F, 0.17F, 0.82F};
constexpr Color kTray{0.09F, 0.08F, 0.17F, 0.45F};
constexpr Color kGold = Color::rgb255(255, 205, 60);
constexpr Color kErrorMark = Color::rgb255(255, 64, 88);
constexpr Color kDimSlot{1, 1, 1, 0.14F};
constexpr int kStripLayers = 3;
constexpr float kStripLayerAlpha = 0.026F;
constexpr int kSkyBands = 12;
constexpr float kSeamOverlap = 0.03F;  // world units: opaque bands overlap so that no pixel row falls between two
constexpr int kOverlayLayers = 5;
constexpr float kOverlayLayerAlpha = 0.045F;
constexpr float kOverlayReach = 1.0F;  // world units above the buttons
constexpr int kDividers = 5;
constexpr const char* kSpinClip = "spin";
constexpr int kPauseButtonOrder = 120;  // over the tutorial's overlay (100), under the booster panel (150)

float laneWidth(float fieldWidth, int lanes) {
    return (fieldWidth - SizeUtils::getDividerWith() * static_cast<float>(lanes - 1)) / static_cast<float>(lanes);
}

float laneCentre(float fieldWidth, int lanes, int index) {
    const float pitch = laneWidth(fieldWidth, lanes) + SizeUtils::getDividerWith();
    return (static_cast<float>(index) - static_cast<float>(lanes - 1) / 2.0F) * pitch;
}

Color mix(Color from, Color to, float share) {
    return {from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share, from.b + (to.b - from.b) * share,
            from.a + (to.a - from.a) * share};
}

Node& addLabel(Node& parent, std::string name, Vec2 position, float fontSize, Color color, TextAlign align) {
    Node& node = ViewKit::addLabel(parent, std::move(name), position, fontSize, color);
    node.label->align = align;
    return node;
}

// A vertical gradient of opaque bands stacked from `topY` down to `bottomY`, the first in `top`'s colour and the last
// in `bottom`'s. Each band reaches a little into the next, so rounding to pixels leaves no row between two.
void addBands(Node& parent, const std::string& name, float width, float topY, float bottomY, int bands, Color top,
              Color bottom) {
    const float height = (topY - bottomY) / static_cast<float>(bands);
    for (int i = 0; i < bands; ++i) {
        const float share = bands > 1 ? static_cast<float>(i) / static_cast<float>(bands - 1) : 0;
        const float bandTop = topY - height * static_cast<float>(i);
        const float drawn = height + (i + 1 < bands ? kSeamOverlap : 0);
        ViewKit::addShape(parent, name + std::to_string(i), Shape::Rect, {0, bandTop - drawn / 2}, {width, drawn},
                          mix(top, bottom, share));
    }
}

// A vertical fade made of a few overlapping layers that all start at one edge and reach ever less far from it
// (upwards for a positive reach): their alphas add up towards the edge. Layers that share their edge leave no seam
// between them, as stacked bands would where they meet between two pixels; few layers keep the draw cost low.
void addFade(Node& parent, const std::string& name, float x, float width, float edgeY, float reach, int layers,
             Color color) {
    for (int i = 0; i < layers; ++i) {
        const float length = reach * static_cast<float>(layers - i) / static_cast<float>(layers);
        ViewKit::addShape(parent, name + std::to_string(i), Shape::Rect, {x, edgeY + length / 2},
                          {width, std::abs(length)}, color);
    }
}

// One lane picture for a lane count: a strip per lane from the buttons up to the top edge, fading upwards. The
// play controller gives every sprite of it the palette's colour, keeping each one's alpha.
Node& addLaneStrips(Node& parent, std::string name, int lanes, Vec2 field) {
    Node& group = parent.addChild(std::move(name));
    const float buttonsTop = SizeUtils::kButtonHeight - field.y / 2.0F;
    for (int i = 0; i < lanes; ++i) {
        Node& strip = group.addChild("Strip" + std::to_string(i));
        addFade(strip, "Layer", laneCentre(field.x, lanes, i), laneWidth(field.x, lanes), buttonsTop,
                field.y - SizeUtils::kButtonHeight, kStripLayers, Color{1, 1, 1, kStripLayerAlpha});
    }
    return group;
}

// The light the pads throw up the lanes, in each lane's own colour, just above the buttons where circles are hit.
Node& addLaneOverlay(Node& parent, std::string name, int lanes, Vec2 field) {
    Node& group = parent.addChild(std::move(name));
    const float buttonsTop = SizeUtils::kButtonHeight - field.y / 2.0F;
    for (int i = 0; i < lanes; ++i) {
        Node& glow = group.addChild("Glow" + std::to_string(i));
        const Color lane = ColorUtils::getLaneColor(lanes - i);
        addFade(glow, "Layer", laneCentre(field.x, lanes, i), laneWidth(field.x, lanes), buttonsTop, kOverlayReach,
                kOverlayLayers, lane.withAlpha(kOverlayLayerAlpha));
    }
    return group;
}

// The backdrop of the button row for a lane count. The buttons draw their own opaque pads over the whole row, so
// the group stays empty: anything in it would be painted over every frame.
Node& addButtonBacks(Node& parent, std::string name) { return parent.addChild(std::move(name)); }

// A cross of two rounded bars: the error mark of the counters (a heart would read as the wallet's hearts).
Node& addCross(Node& parent, std::string name, Vec2 position, float size, Color color) {
    Node& cross = parent.addChild(std::move(name));
    cross.position = position;
    for (float angle : {45.0F, -45.0F}) {
        Node& bar = ViewKit::addShape(cross, "Bar", Shape::RoundedRect, {0, 0}, {size, size * 0.26F}, color);
        bar.rotation = angle;
        bar.sprite->cornerRadius = size * 0.13F;
    }
    return cross;
}

// The trophy of a difficulty's row, for the dim slots that wait for it.
std::string_view trophyOutlineOf(Difficulty difficulty) {
    if (difficulty.isMedium()) return GameShapes::kCup;
    if (difficulty.isHard()) return GameShapes::kDiamond;
    return GameShapes::kCrown;
}

AnimationClip popClip(std::string name) {
    AnimationClip clip{std::move(name), {}, false};
    clip.curves.push_back({AnimatedProperty::Scale, {{0, 1}, {0.15F, 1.25F}, {0.4F, 1}}});
    return clip;
}

}  // namespace

void registerPlayScreen(Engine& engine) {
    ScreenDefinition definition;
    definition.preload = [](Engine&) { return std::vector<std::function<bool()>>{}; };
    definition.build = &PlayScreenLayout::build;
    engine.screens().registerScreen(PlayScreenLayout::kScreenName, std::move(definition));
}

CameraScript* PlayScreenLayout::cameraScriptOf(Scene& scene) {
    Node* node = scene.world().find(kControllerNodeName);
    return node != nullptr ? node->getComponent<CameraScript>() : nullptr;
}

void PlayScreenLayout::build(Scene& scene) {
    Engine& engine = scene.engine();
    // The measures of this screen come from this engine's camera (a new engine may have a new screen size).
    SizeUtils::reset();
    SizeUtils::useCamera(engine.camera());
    Node& world = scene.world();
    Node& canvas = scene.canvas();

    // The bus first: the controller and the circles register with it when they become active.
    world.addChild("EventManager").addComponent<EventManager>();
    Node& controllerNode = world.addChild(kControllerNodeName);
    auto& camera = controllerNode.addComponent<CameraScript>();
    Node& flowNode = world.addChild("PlayFlow");
    auto& flow = flowNode.addComponent<DefaultPlayFlowHandlers>();
    // Until the dialogs, boosters and wallet exist, one default takes every hand-over; each will take its own.
    flow.play = &camera;
    camera.screenHooks = &flow;
    camera.pauseFlow = &flow;
    camera.failureFlow = &flow;
    camera.endOfPlayFlow = &flow;
    camera.boosterFlow = &flow;
    camera.heartPanelFlow = &flow;
    // What the play reports goes to the game's analytics; a watch reports nothing, and its song runs on a clock
    // of its own (ReplayWatch).
    std::optional<Replay> watched = watchedReplayOf(CameraScript::currentPlay());
    if (watched) camera.songMixer = ReplayWatch::makeSongMixer();
    camera.analytics = watched ? nullptr : &flowNode.addComponent<PlayAnalyticsEvents>();
    camera.audioSource = (camera.songMixer ? *camera.songMixer : engine.mixer()).createSource();
    camera.fastMusicAudioSource = engine.mixer().createSource();
    camera.fastPlayJingle = "Musics/Jingles/fast_play";
    camera.audioSource->setGroup(SoundGroup::Music);
    camera.fastMusicAudioSource->setGroup(SoundGroup::Music);
    // One session for the play: the controller tells it what happens, the counters, rewards and score show it.
    auto session = std::make_shared<PlaySession>(CameraScript::currentPlay().difficulty, CameraScript::getIsTutorial());
    camera.useSession(session);

    buildBackground(world);
    buildLaneImages(world, camera);

    for (int n = 1; n <= kDividers; ++n) {
        Node& divider = world.addChild("Divider" + std::to_string(n));
        divider.sprite = Sprite{.shape = Shape::Rect, .color = Color{1, 1, 1, 0.16F}};
        divider.addComponent<DividerScript>(n);
    }
    Node& line = world.addChild("VerticalLine");
    line.sprite = Sprite{.shape = Shape::Rect, .color = Color{1, 1, 1, 0.4F}};
    line.order = 1;  // over the buttons it runs across, under the circles
    line.addComponent<VerticalLineScript>();

    Node& buttonsParent = world.addChild("Buttons");
    Node& laneImages = canvas.addChild("LaneImagesLayer");
    LaneButtonRow row = buildLaneButtonRow(buttonsParent, laneImages);

    InGameTotalScoreScript& score = buildScoreAndRewards(canvas, camera, session);
    camera.circle = CircleFactory::buildTemplate(world, camera.liveCircles());
    buildTurntable(canvas, camera, score);
    // What the player's settings add to the pads, and the hit-timing bar at their foot.
    Node& padMarks = world.addChild("PadMarks");
    padMarks.order = 4;
    padMarks.addComponent<PadMarks>().circles = camera.circle.circlesParent;
    world.addChild("HitTiming").addComponent<HitTimingBar>(camera.hitTiming());
    buildCounters(canvas, session);
    buildPauseButton(canvas, camera);

    StarterCircleView starter = buildStarterCircle(canvas);
    starter.script->pace = &camera;
    camera.StarterCircleGO = starter.root;
    camera.StarterCircleScript = starter.script;
    if (starter.playButton != nullptr && starter.playButton->button) {
        starter.playButton->button->onClick = [&camera] { camera.onPlayButtonClick(); };
    }
    if (starter.endGameCircleImage != nullptr && starter.endGameCircleImage->button) {
        starter.endGameCircleImage->button->onClick = [&camera] {
            if (camera.endOfPlayFlow != nullptr) camera.endOfPlayFlow->onEndGame();
        };
    }

    // The dialogs take their hand-overs from the default; the rest stays with it.
    PlayDialogsLayout::build(canvas, camera, session);
    // The watch stands in for the failure dialog and the booster panel, so it comes after them.
    if (watched) {
        world.addChild(ReplayWatch::kNodeName).addComponent<ReplayWatch>(std::move(*watched), camera, camera.songMixer);
        buildWatchingMark(canvas);
    }

    TutorialOverlayView tutorial = buildTutorialOverlay(canvas);
    tutorial.root->order = 100;
    camera.tutorialPanel = tutorial.root;

    Node** warnings[] = {&camera.warning1, &camera.warning2, &camera.warning3,
                         &camera.warning4, &camera.warning5, &camera.warning6};
    for (int n = 1; n <= LaneButtonRow::kMaxLanes; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        *warnings[index] = row.errorImages[index];
        BottomButttonScript* script = row.scripts[index];
        script->cameraScript = &camera;
        script->starterCircle = starter.script;
        script->tutorialBackgroundScript = tutorial.backgroundScript;
    }
}

void PlayScreenLayout::buildBackground(Node& world) {
    const Vec2 field = world.scene()->engine().camera().visibleSize();
    // Night at the top deepening into dusk over the buttons gives the field its depth. The bands cover the field
    // above the buttons once and nothing more: in software rendering every covered pixel costs.
    Node& background = world.addChild("Background");
    background.order = -100;
    // Five fields wide: a window of another shape shows the same sky beside the field (what lies off the window
    // is clipped before it is drawn, so a phone pays nothing for it).
    addBands(background, "Sky", field.x * 5.0F, field.y / 2.0F, SizeUtils::kButtonHeight - field.y / 2.0F, kSkyBands,
             ViewKit::kNight, kDusk);
}

void PlayScreenLayout::buildLaneImages(Node& world, CameraScript& camera) {
    const Vec2 field = world.scene()->engine().camera().visibleSize();
    Node& images = world.addChild("LaneImages");
    camera.lines = &addLaneStrips(images, "lines", 4, field);
    camera.lines5 = &addLaneStrips(images, "lines5", 5, field);
    camera.lines6 = &addLaneStrips(images, "lines6", 6, field);
    camera.linesOverlay = &addLaneOverlay(images, "linesOverlay", 4, field);
    camera.linesOverlay5 = &addLaneOverlay(images, "linesOverlay5", 5, field);
    camera.linesOverlay6 = &addLaneOverlay(images, "linesOverlay6", 6, field);
    camera.bgBtns = &addButtonBacks(images, "bgBtns");
    camera.buttons5 = &addButtonBacks(images, "buttons5");
    camera.buttons6 = &addButtonBacks(images, "buttons6");
    for (Node* spare :
         {camera.lines5, camera.lines6, camera.linesOverlay5, camera.linesOverlay6, camera.buttons5, camera.buttons6}) {
        spare->setActive(false);
    }
}

void PlayScreenLayout::buildTurntable(Node& canvas, CameraScript& camera, InGameTotalScoreScript& score) {
    Node& holder = canvas.addChild("Turntable");
    holder.anchor = {0.5F, 1};
    holder.position = {0, -190};
    Node& disc =
        ViewKit::addShape(holder, "gramaphoneDisk", Shape::Circle, {0, 0}, {300, 300}, Color{0.04F, 0.04F, 0.06F, 1});
    for (int groove = 0; groove < 3; ++groove) {
        const float size = 270.0F - 40.0F * static_cast<float>(groove);
        Node& ring = ViewKit::addShape(disc, "Groove" + std::to_string(groove), Shape::Ring, {0, 0}, {size, size},
                                       Color{1, 1, 1, 0.10F});
        ring.sprite->ringWidth = 0.015F;
    }
    // A dark label with a bright rim: the running score, white on it, reads at a glance over any lane colour.
    ViewKit::addShape(disc, "Label", Shape::Circle, {0, 0}, {156, 156}, Color{0.07F, 0.06F, 0.14F, 1});
    ViewKit::addShape(disc, "LabelRim", Shape::Ring, {0, 0}, {164, 164}, ColorUtils::getLaneColor(1))
        .sprite->ringWidth = 6;
    // A bright notch shows the disc turning.
    ViewKit::addShape(disc, "Notch", Shape::RoundedRect, {0, 112}, {14, 34}, kGold).sprite->cornerRadius = 6;
    disc.animator = Animator{};
    AnimationClip spin{kSpinClip, {}, true};
    spin.curves.push_back({AnimatedProperty::Rotation, {{0, 0}, {1.8F, -360}}});
    disc.animator->addClip(std::move(spin));
    disc.animator->play(kSpinClip);
    disc.animator->speed = 0;  // it turns while the music plays
    camera.gramaphoneDiskAnimator = &*disc.animator;
    // The running score sits on the disc's label.
    if (score.scoreText != nullptr) {
        Node::reparent(*score.scoreText, holder);
        score.scoreText->position = {0, 0};
        score.scoreText->order = 10;
    }
}

std::optional<Replay> PlayScreenLayout::watchedReplayOf(const PlayRequest& request) {
    if (!request.watchedReplay) return std::nullopt;
    try {
        return ReplayFile::read(*request.watchedReplay);
    } catch (const ReplayRefusal& refusal) {
        // Checked before the screen opened (ReplayWatching); an empty watch ends at once, and nothing counts.
        Log::error("the watched replay does not read: ", refusal.what());
        return Replay{};
    }
}

// A small tray under the score says that this is a replay being watched, not a play.
void PlayScreenLayout::buildWatchingMark(Node& canvas) {
    Node& bar = canvas.addChild("WatchingBar");
    bar.anchor = {0.5F, 1};
    bar.order = kPauseButtonOrder;
    Node& tray = ViewKit::addShape(bar, kWatchingMarkName, Shape::RoundedRect, {0, -410}, {300, 76}, kPanel);
    tray.sprite->cornerRadius = 38;
    ViewKit::addShape(tray, "Eye", Shape::Circle, {105, 0}, {22, 22}, kErrorMark);
    addLabel(tray, "Text", {-15, 0}, 40, Color::white(), TextAlign::Center).label->text = kWatchingText;
}

void PlayScreenLayout::buildCounters(Node& canvas, const std::shared_ptr<PlaySession>& session) {
    auto counter = [&session](Node& parent, std::string name, Vec2 position) {
        Node& root = parent.addChild(std::move(name));
        root.position = position;
        Node& panel = ViewKit::addShape(root, "Panel", Shape::RoundedRect, {0, 0}, {220, 90}, kPanel);
        panel.sprite->cornerRadius = 45;
        addCross(root, "Icon", {-68, 0}, 44, kErrorMark);
        Node& count = addLabel(root, "errorCountText", {0, 0}, 52, Color::white(), TextAlign::Right);
        Node& limit = addLabel(root, "errorMaxCountText", {40, 0}, 44, Color{1, 1, 1, 0.7F}, TextAlign::Center);
        root.animator = Animator{};
        root.animator->addClip(popClip("start"));
        auto& script = root.addComponent<NegetiveCountScript>();
        script.animator = &*root.animator;
        script.errorCountText = &count;
        script.errorMaxCountText = &limit;
        script.watch(session);
    };
    Node& bar = canvas.addChild("ErrorBar");
    bar.anchor = {0.5F, 1};
    counter(bar, "negetiveCountScriptInGame", {-400, -340});
    // The pause dialog's copy waits, hidden, for the dialog that takes it in (PlayDialogsLayout).
    Node& pauseHolder = canvas.addChild("PauseDialogCounter");
    pauseHolder.setActive(false);
    counter(pauseHolder, "negetiveCountScriptInPaues", {0, 0});
}

// The pause button, across from the error counter: a tap, a click or the focus ring and Enter pause the play as the
// back key does. Over the tutorial's overlay, so that the tutorial can be paused too; the dialogs' shade covers it.
void PlayScreenLayout::buildPauseButton(Node& canvas, CameraScript& camera) {
    Node& bar = canvas.addChild("PauseBar");
    bar.anchor = {0.5F, 1};
    bar.order = kPauseButtonOrder;
    Node& button = ViewKit::addShape(bar, kPauseButtonName, Shape::Circle, {420, -340}, {110, 110}, kPanel);
    button.button = Button{.size = {110, 110}, .onClick = [&camera] {
                               if (camera.pauseFlow != nullptr) camera.pauseFlow->onPauseRequested();
                           }};
    for (float x : {-14.0F, 14.0F}) {
        ViewKit::addShape(button, "Bar", Shape::RoundedRect, {x, 0}, {16, 46}, Color::white()).sprite->cornerRadius = 8;
    }
}

InGameTotalScoreScript& PlayScreenLayout::buildScoreAndRewards(Node& canvas, CameraScript& camera,
                                                               const std::shared_ptr<PlaySession>& session) {
    Node& bar = canvas.addChild("TopBar");
    bar.anchor = {0.5F, 1};
    // A shade behind the bar that fades into the field instead of cutting the lanes off.
    Node& backdrop = bar.addChild("Backdrop");
    backdrop.order = -1;
    addFade(backdrop, "Shade", 0, 1080, 0, -250, 3, ViewKit::kNight.withAlpha(0.32F));

    Node& rewards = bar.addChild("Rewards");
    rewards.animator = Animator{};
    for (const char* trigger : {"start1StarsAnim", "start2StarsAnim", "start3StarsAnim", "start3CrownsAnim"}) {
        rewards.animator->addClip(popClip(trigger));
    }
    auto& script = rewards.addComponent<RewardsCanvasScript>();
    script.rewardsAnimator = &*rewards.animator;
    script.musicSource = camera.audioSource.get();
    script.endTime = CameraScript::getCurrentMusicItem().endTime;
    script.watch(session);

    for (int star = 0; star < 3; ++star) {
        const Vec2 at{-420.0F + 95.0F * static_cast<float>(star), -120};
        ViewKit::addIcon(rewards, "StarSlot" + std::to_string(star + 1), GameShapes::kStar, at, {80, 80}, kDimSlot);
        Node& image =
            ViewKit::addIcon(rewards, "Star" + std::to_string(star + 1), GameShapes::kStar, at, {84, 84}, kGold);
        image.setActive(false);
        script.starImages[static_cast<std::size_t>(star)] = &image;
    }
    Node& crownBg = ViewKit::addShape(rewards, "crownBg", Shape::RoundedRect, {325, -120}, {300, 110}, kTray);
    crownBg.sprite->cornerRadius = 55;
    script.crownBg = &crownBg;
    // The three trophies this difficulty can earn wait dimmed in their places, as the stars do.
    const std::string_view trophyOutline = trophyOutlineOf(CameraScript::currentPlay().difficulty);
    for (int slot = 0; slot < 3; ++slot) {
        ViewKit::addIcon(rewards, "TrophySlot" + std::to_string(slot + 1), trophyOutline,
                         {235.0F + 90.0F * static_cast<float>(slot), -120}, {70, 66}, kDimSlot);
    }
    auto trophy = [&](const char* name, float x) {
        Node& image = ViewKit::addIcon(rewards, name, GameShapes::kCrown, {x, -120}, {78, 70}, kGold);
        image.setActive(false);
        return &image;
    };
    script.rightCrown = trophy("rightCrown", 235);
    script.centerCrown = trophy("centerCrown", 325);
    script.leftCrown = trophy("leftCrown", 415);
    const Color cup = Color::rgb255(120, 230, 255);
    const Color diamond = Color::rgb255(255, 90, 230);
    script.centerCup = GameShapes::sprite(GameShapes::kCup, {70, 74}, cup);
    script.leftCup = script.centerCup;
    script.rightCup = script.centerCup;
    script.CupBg = *crownBg.sprite;
    script.CupBg.color = Color{0.05F, 0.12F, 0.2F, 0.6F};
    script.centerDiamond = GameShapes::sprite(GameShapes::kDiamond, {70, 70}, diamond);
    script.leftDiamond = script.centerDiamond;
    script.rightDiamond = script.centerDiamond;
    script.DiamondBg = *crownBg.sprite;
    script.DiamondBg.color = Color{0.18F, 0.05F, 0.2F, 0.6F};

    // Two thin lines under the rewards take the palette's colour with the lanes.
    Node& rewardLines = bar.addChild("starsRewardLines");
    ViewKit::addShape(rewardLines, "Left", Shape::RoundedRect, {-325, -190}, {300, 6}, Color{1, 1, 1, 0.8F});
    ViewKit::addShape(rewardLines, "Right", Shape::RoundedRect, {325, -190}, {300, 6}, Color{1, 1, 1, 0.8F});
    camera.starsRewardLines = &rewardLines;

    Node& scoreNode = bar.addChild("Score");
    auto& score = scoreNode.addComponent<InGameTotalScoreScript>();
    score.scoreText = &addLabel(scoreNode, "ScoreText", {0, -190}, 58, Color::white(), TextAlign::Center);
    score.scoreText->label->text = PersianDigits::of(0);
    score.watch(session);
    return score;
}

}  // namespace beatfall
