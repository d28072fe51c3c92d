/*
 * Builds the play screen's pause, failure and results dialogs and wires each to its script and to
 * the running play. The build step makes the shared parts first (wallet bar, dialog layer, store,
 * routes), then the settings and the three dialogs, and hands the finished scripts to the camera.
 * The dialogs share one layer and one wallet bar, passed to them as a DialogsLayer. Button
 * callbacks hold references to scripts and shared parts, so those must live as long as the buttons
 * do.
 */
#include "screens/PlayDialogsLayout.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/rules/AdPlacements.h"
#include "economy/HeartDialogScript.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "level/CameraScript.h"
#include "menumusic/IntroAudioScript.h"
#include "play/EndDialogScript.h"
#include "play/ErrorDialogScript.h"
#include "play/PauseDialogScript.h"
#include "play/PlayLeaving.h"
#include "play/WalletBarScript.h"
#include "play/rules/PanelOverPlay.h"
#include "play/rules/PlaySession.h"
#include "play/rules/BestReplays.h"
#include "play/rules/ReplayFile.h"
#include "screens/BoosterPanelLayout.h"
#include "screens/LoaderRewardedVideoOffer.h"
#include "screens/PlayScreenServices.h"
#include "screens/ReplayWatching.h"
#include "screens/ScreenRoutes.h"
#include "screens/SettingsScreenLayout.h"
#include "screens/StoreLayout.h"
#include "screens/ViewKit.h"
#include "screens/WalletBarView.h"
#include "settings/SettingsPanelScript.h"

namespace beatfall {
namespace {

constexpr Color kCoinColor = Color::rgb255(255, 170, 0);
constexpr Color kVideoColor = Color::rgb255(0, 150, 255);
constexpr Color kLeaveColor = Color::rgb255(120, 90, 200);
constexpr Color kEndColor = Color::rgb255(240, 60, 100);
constexpr Color kSoft{1, 1, 1, 0.72F};
constexpr float kTitleSize = 64;
constexpr float kTextSize = 46;
constexpr float kNumberSize = 84;
// The counter is looked up by this name, so the spelling has to match the node's name exactly;
// otherwise the pause dialog comes up without it.
constexpr const char* kPauseCounterName = "negetiveCountScriptInPaues";

// What the dialogs share and nobody else owns: the routes between screens, the ways out, the video offer.
class PlayDialogParts : public Component {
public:
    // Members are destroyed in reverse order, so routes must stay declared before leaving, which
    // holds a raw pointer to it.
    std::unique_ptr<ScreenRoutes> routes;
    std::unique_ptr<PlayLeaving> leaving;
    std::unique_ptr<LoaderRewardedVideoOffer> videos;
    std::unique_ptr<PanelOverPlay> panelOverPlay;
};

// The pause dialog's error counter: the play's own counter, made hidden by the play screen for this dialog.
void addErrorCounter(Node& dialog, Node& canvas, float y) {
    // Searches the whole canvas, because the counter starts outside the dialog. When it is not
    // there the dialog is simply built without one.
    Node* counter = canvas.find(kPauseCounterName);
    if (counter == nullptr) return;
    Node* holder = counter->parent();
    // The old parent is read before the move and destroyed after it: destroyed first, it would
    // take the counter along. The canvas itself is never destroyed, even when it was the direct
    // parent.
    Node::reparent(*counter, dialog);
    counter->position = {0, y};
    if (holder != nullptr && holder != &canvas) holder->destroy();
}

// Builds the panel under a holder that carries the script, so hiding the panel does not deactivate
// the script's own node. The settings must already exist, since a button here opens them.
PauseDialogScript& buildPauseDialog(Node& layer, CameraScript& camera, PlayLeaving& leaving,
                                    SettingsPanelScript& settings) {
    Node& holder = layer.addChild("pauseDialogHolder");
    auto& script = holder.addComponent<PauseDialogScript>();
    // Taller than the other dialogs by the error counter under its title; centred a little high so that its buttons
    // stand where the failure dialog's do.
    constexpr float kCentreY = 60;
    // Converts a height measured from the layer's centre into one measured from the panel's, which
    // sits 60 higher: at(0, 60) for Resume gives 0, the middle of the panel, and at(0, -450) for
    // Settings gives -510.
    auto at = [](float x, float y) { return Vec2{x, y - kCentreY}; };
    Node& dialog = ViewKit::addPanel(holder, "pauseDialog", {0, kCentreY}, {860, 1280});
    dialog.focusScope = true;
    ViewKit::addLabel(dialog, "Title", at(0, 610), kTitleSize, ViewKit::kGold, PlayerTexts::kPauseTitle);
    // The helper takes panel coordinates, so the shift is subtracted by hand: 495 - 60 = 435,
    // between the title at 550 and the score titles at 270.
    addErrorCounter(dialog, *layer.parent(), 495 - kCentreY);
    ViewKit::addLabel(dialog, "CurrentScoreTitle", at(200, 330), kTextSize, kSoft, PlayerTexts::kCurrentScore);
    ViewKit::addLabel(dialog, "BestScoreTitle", at(-200, 330), kTextSize, kSoft, PlayerTexts::kBestScore);
    script.pauseCurrentScore =
        &ViewKit::addLabel(dialog, "pauseCurrentScore", at(200, 230), kNumberSize, Color::white());
    script.pauseMyBestScore =
        &ViewKit::addLabel(dialog, "pauseMyBestScore", at(-200, 230), kNumberSize, ViewKit::kGold);
    ViewKit::addButton(dialog, "Resume", at(0, 60), {600, 130}, ViewKit::kGoColor, PlayerTexts::kResume, [&script] {
        script.onResumeClick();
    }).button->isDefault = true;
    ViewKit::addButton(dialog, "Restart", at(0, -110), {600, 130}, kCoinColor, PlayerTexts::kRestart,
                       [&script] { script.onRestartClickInPause(); });
    ViewKit::addButton(dialog, "Home", at(0, -280), {600, 130}, kLeaveColor, PlayerTexts::kHome,
                       [&script] { script.onHomeClick(); });
    // The settings come over the dialog, which stays beneath them until they are closed.
    ViewKit::addButton(dialog, "Settings", at(0, -450), {600, 130}, kVideoColor, PlayerTexts::kSettings,
                       [&settings] { settings.open(); });
    // Only the panel is hidden, and only after it is filled; the script gets a pointer to it below
    // so that it can show it.
    dialog.setActive(false);
    script.play = &camera;
    script.leaving = &leaving;
    script.session = camera.sharedSession();
    // The song's id and msl are read once, here, so the current play has to be set before the
    // dialogs are built.
    script.songId = CameraScript::getCurrentMusicItem().id;
    script.msl = CameraScript::getMsl();
    script.pauseDialog = &dialog;
    return script;
}

// Builds the failure panel with three ways on: coins, a video or the end of the game. The
// callbacks capture the script by reference and run on a click, so the fields filled in at the end
// are set by then.
ErrorDialogScript& buildErrorDialog(Node& layer, CameraScript& camera) {
    Node& holder = layer.addChild("errorDialogHolder");
    auto& script = holder.addComponent<ErrorDialogScript>();
    Node& dialog = ViewKit::addPanel(holder, "errorDialog", {0, 0}, {860, 1040});
    dialog.focusScope = true;
    ViewKit::addIcon(dialog, "Mark", GameShapes::kHeart, {0, 390}, {120, 110}, ViewKit::kHeartColor);
    ViewKit::addLabel(dialog, "Title", {0, 270}, kTitleSize, ViewKit::kGold, PlayerTexts::kFailureTitle);
    Node& message = ViewKit::addLabel(dialog, "textOfErrorDialog", {0, 150}, kTextSize, Color::white());
    // The panel is 860 wide, so wrapping at 760 leaves 50 free on each side of the centred
    // message.
    message.label->wrapWidth = 760;
    Node& buttons = dialog.addChild("bottunPanel");
    Node& coins = ViewKit::addButton(buttons, "resumeButtonpanel", {0, -10}, {640, 130}, kCoinColor,
                                     PlayerTexts::kResumeWithCoins, [&script] { script.onResumeInErrorClick(); });
    // The main button is the first of these in reading order that shows: the coins, or the end of the game.
    coins.button->isDefault = true;
    // Moves the caption right to make room for the price and the coin. It is found by its node
    // name, so it depends on the button naming its caption child this way.
    coins.find("Caption")->position = {70, 0};
    ViewKit::addIcon(coins, "Coin", GameShapes::kCoin, {-140, 0}, {60, 60}, ViewKit::kGold.withAlpha(1));
    // The price ends a little before the coin, however many digits it has ("-۱۶۰" as well as "-۴۰").
    script.errorHeartCountText =
        &ViewKit::addLabel(coins, "errorHeartCountText", {-185, 0}, ViewKit::kButtonTextSize, Color::white());
    // With right alignment the position is the text's right end. The coin spans -170 to -110, so a
    // price ending at -185 keeps a gap of 15 and grows to the left.
    script.errorHeartCountText->label->align = TextAlign::Right;
    script.errorHeartCountText->order = 1;
    Node& video = ViewKit::addButton(buttons, "videoResumeButtonpanel", {0, -180}, {640, 130}, kVideoColor,
                                     PlayerTexts::kResumeWithVideo, [&script] { script.onResumeWithVideoClicked(); });
    // The caption and the ring are both handed to the script and share the button's centre, so
    // they would overlap if shown together; the ring starts hidden.
    script.textOfErrorDialogVideoBtn = video.find("Caption");
    Node& busy =
        ViewKit::addShape(video, "loadingOfErrorDialogVideoBtn", Shape::Ring, {0, 0}, {80, 80}, Color::white());
    busy.sprite->ringWidth = 8;
    busy.setActive(false);
    script.endGameButton = &ViewKit::addButton(buttons, "EndGame", {0, -350}, {480, 120}, kEndColor,
                                               PlayerTexts::kEndGame, [&script] { script.onEndGameClick(); });
    // Marked as default as well as the coins button, so that a main button remains when the coins
    // are not offered.
    script.endGameButton->button->isDefault = true;
    dialog.setActive(false);
    script.play = &camera;
    script.watch(camera.sharedSession());
    // The placement is taken from the settings once, when the dialog is built; the script keeps
    // that value for this play screen.
    script.resumeAfterFailurePlacement = AdPlacements::fromSettings(camera.engine().settings()).resumeAfterFailurePlacement;
    script.dialog = &dialog;
    script.textOfErrorDialog = &message;
    script.bottunPanel = &buttons;
    script.resumeButtonpanel = &coins;
    script.videoResumeButtonpanel = &video;
    script.loadingOfErrorDialogVideoBtn = &busy;
    return script;
}

// Builds the results panel from the current play's request: the leaderboard decides the height,
// the tutorial and watch flags decide where home stands. Rows are placed down from the top edge,
// so a change of height moves them all together.
EndDialogScript& buildEndDialog(Node& layer, CameraScript& camera, PlayLeaving& leaving) {
    const PlayRequest& played = CameraScript::currentPlay();
    // Without a leaderboard its row goes and the dialog closes up under the gift; in the tutorial home stands alone
    // in the middle of its row.
    const bool hasBoard = !played.leaderboardId.empty();
    // The 160 between the two heights is the leaderboard row taken out further down. With a board
    // the last row lies at 590 - 890 - 160 = -460 and the bottom edge at -590; without one they
    // are -380 and -510, so the margin stays 130.
    const float height = hasBoard ? 1180.0F : 1020.0F;
    const float top = height / 2;
    Node& holder = layer.addChild("endDialogHolder");
    auto& script = holder.addComponent<EndDialogScript>();
    Node& dialog = ViewKit::addPanel(holder, "endDialog", {0, 0}, {860, height});
    dialog.focusScope = true;
    script.title = &ViewKit::addLabel(dialog, "title", {0, top - 110}, kTitleSize, ViewKit::kGold);
    const float trophiesY = top - 270;
    ViewKit::addShape(dialog, "tripleBg", Shape::RoundedRect, {0, trophiesY}, {600, 170}, Color{1, 1, 1, 0.08F})
        .sprite->cornerRadius = 85;
    // Slots 0, 1 and 2 get x of 0, 180 and -180. At 140 wide the outer icons reach 250 from the
    // centre, inside the strip's 300. The script's array follows the order of earning, not the
    // order from left to right.
    for (int slot = 0; slot < 3; ++slot) {
        // The first trophy earned stands in the middle, the next on the right (the row reads right to left).
        const float x = slot == 0 ? 0.0F : (slot == 1 ? 180.0F : -180.0F);
        script.trophies[static_cast<std::size_t>(slot)] =
            &ViewKit::addIcon(dialog, slot == 0 ? "centerPosition" : (slot == 1 ? "rightPosition" : "leftPosition"),
                              GameShapes::kStar, {x, trophiesY}, {140, 140}, ViewKit::kGold);
    }
    // Every slot starts with a star; these ready-made pictures let the script change what a slot
    // shows without building sprites itself.
    script.starPicture = GameShapes::sprite(GameShapes::kStar, {140, 140}, ViewKit::kGold);
    script.crownPicture = GameShapes::sprite(GameShapes::kCrown, {140, 126}, ViewKit::kGold);
    script.cupPicture = GameShapes::sprite(GameShapes::kCup, {126, 134}, Color::rgb255(120, 230, 255));
    script.diamondPicture = GameShapes::sprite(GameShapes::kDiamond, {134, 134}, Color::rgb255(255, 90, 230));
    ViewKit::addLabel(dialog, "ScoreTitle", {0, top - 420}, kTextSize, kSoft, PlayerTexts::kCurrentScore);
    script.levelScore = &ViewKit::addLabel(dialog, "levelScore", {0, top - 520}, 120, Color::white());

    Node& gift = dialog.addChild("giftPanel");
    // The gift panel and the best score panel have the same position, so they would cover each
    // other if both were shown. The script gets both nodes to switch them.
    gift.position = {0, top - 720};
    Node& get = ViewKit::addButton(gift, "giftPanel_getPanel", {0, 0}, {560, 130}, kCoinColor,
                                   PlayerTexts::kCollectGift, [&script] { script.onGetRewardClick(); });
    // The coins the gift holds, beside its coin, as the failure dialog shows its price.
    get.find("Caption")->position = {60, 0};
    ViewKit::addIcon(get, "Coin", GameShapes::kCoin, {-215, 0}, {64, 64}, ViewKit::kGold);
    script.giftAmount = &ViewKit::addLabel(get, "giftAmount", {-140, 0}, ViewKit::kButtonTextSize, Color::white());
    script.giftAmount->order = 1;
    get.button->isDefault = true;
    // Lies over the collect button's place within the gift panel, so the button and the collected
    // amount are also alternatives to each other.
    Node& reward = gift.addChild("giftPanel_rewardPanel");
    ViewKit::addIcon(reward, "Coin", GameShapes::kCoin, {110, 0}, {90, 90}, ViewKit::kGold);
    script.RewardText = &ViewKit::addLabel(reward, "RewardText", {-40, 0}, kNumberSize, ViewKit::kGold);

    Node& second = dialog.addChild("secondLevelDataPanel");
    second.position = {0, top - 720};
    ViewKit::addLabel(second, "BestTitle", {140, 0}, kTextSize, kSoft, PlayerTexts::kBestScore);
    script.bestOfMe = &ViewKit::addLabel(second, "bestOfMe", {-150, 0}, kNumberSize, ViewKit::kGold);
    // Beside the best, its kept replay to watch (shown while there is one).
    Node& watch = ViewKit::addButton(second, "watchBestButton", {-322, 0}, {150, 86}, kVideoColor,
                                     ReplayWatching::kWatchText, [&script] { script.watchBestReplay(); });
    script.watchBestButton = &watch;
    float rowY = top - 890;
    // Built whether or not there is a leaderboard, as is the waiting ring on the same spot, so the
    // script's pointers to them are set in both cases.
    script.moreDetailsButton =
        &ViewKit::addButton(dialog, "moreDetailsButton", {0, rowY}, {560, 110}, kVideoColor, PlayerTexts::kLeaderboard,
                            [&script] { script.onMoreDetailsClicked(); });
    Node& busy = ViewKit::addShape(dialog, "wating", Shape::Ring, {0, rowY}, {80, 80}, Color::white());
    busy.sprite->ringWidth = 8;
    busy.setActive(false);
    script.wating = &busy;
    if (hasBoard) rowY -= 160;
    script.restBtn = &ViewKit::addButton(dialog, "restBtn", {160, rowY}, {300, 120}, kCoinColor, PlayerTexts::kRestart,
                                         [&script] { script.onRestartClickInEnd(); });
    // Without a restart (the tutorial, a watch) home stands alone in the middle of its row.
    const bool restarts = !played.isTutorial && !played.watchedReplay;
    ViewKit::addButton(dialog, "menuBtn", {restarts ? -160.0F : 0.0F, rowY}, {300, 120}, kLeaveColor,
                       PlayerTexts::kHome, [&script] { script.loadMenu(); })
        .button->isDefault = true;
    dialog.setActive(false);

    script.play = &camera;
    script.leaving = &leaving;
    script.session = camera.sharedSession();
    // A plain pointer: the camera keeps ownership of the audio source.
    script.musicSource = camera.audioSource.get();
    script.games = PlayScreenServices::gameServices();
    script.plays = PlayScreenServices::playSubmitter();
    script.showOnlineBoard = PlayScreenServices::songBoard();
    // Runs when the script asks, not at build time, so it writes out the recording as it stands
    // then. The string is only a container for the bytes and may hold zeros, so its length counts,
    // not a terminator.
    script.finishedReplay = [&camera] {
        const std::vector<std::uint8_t> bytes = ReplayFile::write(camera.replayRecorder().finished());
        return std::string(bytes.begin(), bytes.end());
    };
    script.bestReplaysFolder = BestReplays::folderOf(camera.engine().paths().dataDir);
    // Stays silent when no menu music object exists. The value 1 picks the first fanfare and every
    // other value the second.
    script.playFanfare = [](int which) {
        IntroAudioScript* music = IntroAudioScript::Instance();
        if (music == nullptr) return;
        if (which == 1) {
            music->PlayWinning1();
        } else {
            music->PlayWinning2();
        }
    };
    script.song = {.id = played.level.id,
                   .title = played.level.title,
                   .msl = played.msl,
                   .leaderboardId = played.leaderboardId,
                   .isTutorial = played.isTutorial,
                   .isDeveloperTest = played.isDeveloperTest,
                   .isWatch = played.watchedReplay != nullptr};
    if (!played.isTutorial && !played.isDeveloperTest) {
        Engine* engine = &camera.engine();
        // The song as it was played, whatever replay the play was.
        PlayRequest song = played;
        // Clears the replay in the copy only, so that a watch opened from these results starts
        // from the plain song and not from the replay just seen.
        song.watchedReplay.reset();
        // The request is captured by value, so the callbacks do not depend on the current play
        // staying the same. They are not assigned for the tutorial or a developer test.
        script.watchBestReplay = [engine, song] { ReplayWatching::watchBest(*engine, song); };
        script.watchReplay = [engine, song](const std::string& replay) {
            ReplayWatching::watch(*engine, song, {replay.begin(), replay.end()});
        };
    }
    script.dialog = &dialog;
    script.giftPanel = &gift;
    script.giftPanel_getPanel = &get;
    script.giftPanel_rewardPanel = &reward;
    script.secondLevelDataPanel = &second;
    return script;
}

}  // namespace

// Order matters here: the store and routes come before the dialogs that use them, and
// PanelOverPlay comes after the pause dialog it is given.
void PlayDialogsLayout::build(Node& canvas, CameraScript& camera, const std::shared_ptr<PlaySession>&) {
    Engine& engine = camera.engine();
    WalletBarScript& wallet = WalletBarView::build(canvas);
    Node* walletBar = &wallet.node();

    Node& layer = canvas.addChild(kDialogsNodeName);
    layer.order = 200;
    ViewKit::addShade(layer);

    // The store over the play, with its back button; the back key closes it first. Whatever opens it, the play
    // stands still under it (PanelOverPlay).
    HeartDialogScript& store = StoreLayout::build(engine, canvas, false);
    // Added to the layer as a component, so the shared parts live as long as the layer and the
    // callbacks may refer to them.
    auto& parts = layer.addComponent<PlayDialogParts>();
    auto openStore = [&store, &parts, walletBar](HeartDialogScript::Tab tab) {
        // The play is covered before the store opens over it. The check is needed because
        // panelOverPlay is created only at the end of the build, after this callback has been
        // handed out.
        if (parts.panelOverPlay) parts.panelOverPlay->covered();
        walletBar->setActive(true);
        store.open(tab);
    };
    store.closed = [&parts] {
        if (parts.panelOverPlay) parts.panelOverPlay->uncovered();
    };
    parts.routes = std::make_unique<ScreenRoutes>(engine);
    parts.leaving = std::make_unique<PlayLeaving>(parts.routes.get(), CameraScript::currentPlay(),
                                                  [openStore] { openStore(HeartDialogScript::Tab::Hearts); });
    parts.videos = std::make_unique<LoaderRewardedVideoOffer>();

    const DialogsLayer dialogsLayer{&layer, walletBar};
    // Over every dialog: the settings, from the pause dialog.
    Node& settingsLayer = canvas.addChild("settingsLayer");
    // Higher than the dialog layer's 200, so the settings are drawn over the pause dialog that
    // opened them.
    settingsLayer.order = 300;
    SettingsPanelScript& settings = SettingsScreenLayout::buildPanels(settingsLayer, true, [] {});
    PauseDialogScript& pause = buildPauseDialog(layer, camera, *parts.leaving, settings);
    ErrorDialogScript& failure = buildErrorDialog(layer, camera);
    EndDialogScript& results = buildEndDialog(layer, camera, *parts.leaving);
    // Each script gets a copy of the same two pointers, so all three show and hide one common
    // layer and wallet bar.
    pause.layer = dialogsLayer;
    failure.layer = dialogsLayer;
    // Links the failure dialog to the results, so that a play ended there can go on to them.
    failure.endOfPlay = &results;
    failure.videos = parts.videos.get();
    failure.openCoinsTab = [openStore] { openStore(HeartDialogScript::Tab::Coins); };
    failure.analytics = camera.analytics;
    results.layer = dialogsLayer;
    results.analytics = camera.analytics;
    results.pauseDialog = pause.pauseDialog;
    results.failureDialog = failure.dialog;
    // Hidden only once everything is built, so the play starts with no dialog, shade or wallet bar
    // over it.
    dialogsLayer.hide();
    parts.panelOverPlay = std::make_unique<PanelOverPlay>(camera, &pause, [walletBar] { walletBar->setActive(false); });

    // From here on the camera reaches the dialogs through these pointers, which it does not own,
    // so the nodes carrying the scripts must outlast their use.
    camera.pauseFlow = &pause;
    camera.failureFlow = &failure;
    camera.endOfPlayFlow = &results;
    wallet.onHeartCountClick = [openStore] { openStore(HeartDialogScript::Tab::Hearts); };
    wallet.onCoinsCountClick = [openStore] { openStore(HeartDialogScript::Tab::Coins); };
    BoosterPanelLayout::build(canvas, camera, [openStore] { openStore(HeartDialogScript::Tab::Boosters); });
    camera.heartPanelFlow = &store;
}

}  // namespace beatfall
