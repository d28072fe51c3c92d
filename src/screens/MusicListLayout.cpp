/*
 * Assembles a music list by putting the recycling list, its controller and two adapters on one
 * node and linking them by pointers. When the list loads a row, RecyclingMusicListView passes it
 * to the controller, and the controller resets, rebinds and scrolls the list through the same
 * adapter. MusicListSurroundings answers what the controller asks of the screen: the music, the
 * colours, the heart dialog and the route to the play. As these components share the list's node,
 * the pointers between them last as long as it does. The scroll buttons and the difficulty panel
 * are separate nodes on the canvas.
 */
#include "screens/MusicListLayout.h"

#include <memory>

#include "ads/rules/AdPlacements.h"
#include "catalogue/DownloadHelper.h"
#include "catalogue/ListController.h"
#include "catalogue/ListSongDownloads.h"
#include "catalogue/MyListItem.h"
#include "catalogue/SelectLevelScript.h"
#include "catalogue/rules/MusicListHooks.h"
#include "catalogue/rules/MusicListView.h"
#include "economy/NoHeartDialogScript.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecyclingList.h"
#include "engine/runtime/ScrollView.h"
#include "game/GameShapes.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"
#include "game/PlayerTexts.h"
#include "level/ColorUtils.h"
#include "menumusic/IntroAudioScript.h"
#include "screens/MusicRowLayout.h"
#include "screens/PlayScreenServices.h"
#include "screens/ReplayWatching.h"
#include "screens/ScreenRoutes.h"
#include "screens/SelectLevelLayout.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

constexpr float kRowSpacing = 14;

// The recycling list as the music list sees it, on the list's node; it hands each bound row to the controller.
class RecyclingMusicListView : public Component, public MusicListView {
public:
    RecyclingMusicListView(RecyclingList& list, ListController& controller, ListItemTemplate rowTemplate)
        : list_(list), controller_(controller), rowTemplate_(std::move(rowTemplate)) {
        // This takes over the list's load callback, so a handler set on the list earlier is lost.
        // Rows without a MyListItem are passed over.
        list_.onItemLoaded = [this](ListItemBase& row) {
            if (MyListItem* item = row.node().getComponent<MyListItem>()) {
                controller_.HandleOnItemLoadedHandler(*item, row.Index);
            }
        };
    }

    // The controller forgets its rows before the list is reset. In the other order it would also
    // forget a row bound during the reset.
    void resetRows(std::int32_t rows) override {
        controller_.forgetRows();
        list_.ResetList(rows, rowTemplate_);
    }
    // Runs the load callback again for the rows in use, leaving the scroll offset and the row
    // count alone. Inactive rows are skipped, and so is a row whose index is past the end: with 5
    // items, index 5 is not bound.
    void rebindRows() override {
        for (ListItemBase* row : list_.items()) {
            if (row->node().activeSelf() && row->Index < list_.itemsTotal()) list_.onItemLoaded(*row);
        }
    }
    float offset() const override { return list_._scrollRect->offset(); }
    void setOffset(float offset) override { list_._scrollRect->setOffset(offset); }
    float maxOffset() const override { return list_._scrollRect->maxOffset(); }
    // The height comes from the same constant that sizes the row template. Rows of another height
    // would make these positions wrong.
    float rowPosition(std::int32_t index) const override {
        return list_.getItemPosition(index, MusicRowLayout::kRowSize.y);
    }
    void stopMovement() override { list_.stopMovement(); }

private:
    RecyclingList& list_;
    ListController& controller_;
    ListItemTemplate rowTemplate_;
};

// What the list asks of the screen, and its way to the play screen.
class MusicListSurroundings : public Component, public MusicListHooks {
public:
    explicit MusicListSurroundings(Engine& engine) : routes_(engine) {}

    void stopMenuMusic() override {
        if (IntroAudioScript* music = IntroAudioScript::Instance()) music->StopMusic();
    }
    void goToNextColor() override { ColorUtils::goToNextColor(); }
    // The screen's no-heart dialog where it has one: its video's heart starts the song it was asked for.
    void openNoHeartDialog(const MusicItemWrapper& entry, Difficulty difficulty) override {
        // Both pointers are needed, the dialog to ask and the controller to start the song
        // afterwards. Without them the player just gets a toast and the song is not started.
        if (noHeart == nullptr || controller == nullptr) {
            engine().platform().toast(PlayerTexts::kNoHeart);
            return;
        }
        // The callback runs after this call has returned, so it copies the entry and the
        // difficulty instead of keeping the reference. It then goes through `startGame` again with
        // the same choice.
        ListController* list = controller;
        noHeart->show([list, entry, difficulty] { list->startGame(entry, difficulty); });
    }
    void songOpening() override {
        if (onSongOpening) onSongOpening();
    }
    void songGivenBack() override {
        if (onSongGivenBack) onSongGivenBack();
    }
    Navigator& navigator() { return routes_; }

    // Null until `offerHeartsWith` sets it, as `build` does not.
    NoHeartDialogScript* noHeart = nullptr;
    std::function<void()> onSongOpening;
    std::function<void()> onSongGivenBack;
    ListController* controller = nullptr;

private:
    ScreenRoutes routes_;
};

// A round floating button with an icon, over the list's left edge.
Node& floatingButton(Node& parent, const char* name, Vec2 at, Shape icon, float iconTurn,
                     std::function<void()> onClick) {
    Node& button = ViewKit::addShape(parent, name, Shape::Circle, at, {130, 130}, PanelLook::kLanes[4]);
    button.button = Button{.size = {130, 130}, .onClick = std::move(onClick), .focusable = false};
    button.order = 20;
    Node& glyph = ViewKit::addShape(button, "Icon", icon, {0, 0}, {52, 52}, Color::white());
    glyph.rotation = iconTurn;
    glyph.order = 1;
    // Hidden until the controller shows it.
    button.setActive(false);
    return button;
}

}  // namespace

// Creates the list's node first, then the components on it, then the floating views. The
// controller is linked to its downloads, hooks and navigator before the rows' bindings are made
// from it.
ListController& MusicListLayout::build(Engine& engine, Node& canvas, const Options& options) {
    RecyclingList& list = RecyclingList::create(canvas, "MusicList", options.position, options.size);
    list._spacing = kRowSpacing;
    Node& node = list.node();
    auto& surroundings = node.addComponent<MusicListSurroundings>(engine);
    auto& downloads = node.addComponent<ListSongDownloads>(DownloadHelper::Instance());
    ListController& controller = node.addComponent<ListController>();
    controller.downloads = &downloads;
    controller.hooks = &surroundings;
    surroundings.controller = &controller;
    surroundings.onSongOpening = options.onSongOpening;
    surroundings.onSongGivenBack = options.onSongGivenBack;
    controller.navigator = &surroundings.navigator();
    controller.watchReplay = [&engine](PlayRequest song, std::vector<std::uint8_t> replayFile) {
        return ReplayWatching::watch(engine, std::move(song), std::move(replayFile));
    };
    controller.musicListAds = options.musicListAds;

    MusicRowLayout::Bindings rows;
    rows.list = &controller;
    rows.downloads = &downloads;
    rows.adService = options.adService;
    // Rows point at the controller's own counts, so they see later changes without being built
    // again.
    rows.allMusicLevelCounts = &controller.allMusicLevelCounts();
    rows.unlockSongPlacement = AdPlacements::fromSettings(engine.settings()).unlockSongPlacement;
    // The bindings must be complete by now: the row template keeps its own copy, and a field set
    // on `rows` after this line would not reach a row.
    auto& view = node.addComponent<RecyclingMusicListView>(list, controller, MusicRowLayout::rowTemplate(rows));
    controller._list = &view;

    // For a list of 1080 by 1300 centred on (0, 0) this gives (-430, -540). The button's radius is
    // 65, so it stays 45 clear of the left and bottom edges.
    const float left = options.position.x - options.size.x / 2 + 110;
    const float bottom = options.position.y - options.size.y / 2 + 110;
    Node& down = floatingButton(canvas, "ScrollDown", {left, bottom}, Shape::Triangle, 180,
                                [&controller] { controller.onScrollDownClicked(); });
    // An offset of 46 both ways is about 65 from the button's centre, so the badge sits on its
    // upper right rim.
    Node& count = ViewKit::addShape(down, "Badge", Shape::Circle, {46, 46}, {56, 56}, PanelLook::kGold);
    count.order = 2;
    Node& countText = PanelLook::text(count, "Count", {0, 0}, PersianDigits::of(0), 30, PanelLook::kNight, true);
    countText.order = 1;
    controller.ScrolDownButton = &down;
    controller.ScrolDownButtonText = &countText;
    // Shares its spot with the down button, so the two would cover each other if both were shown.
    controller.ScrolUpButton = &floatingButton(canvas, "ScrollUp", {left, bottom}, Shape::Triangle, 0,
                                               [&controller] { controller.onScrollUpClicked(); });

    SelectLevelScript& panel = SelectLevelLayout::build(canvas, &controller, PlayScreenServices::gameServices());
    controller.selectLevelDialog = &panel;
    panel.showOnlineBoard = PlayScreenServices::songBoard();
    return controller;
}

// Finds the hooks through the controller's node, and does nothing for a controller that was not
// built by this layout. The dialog is kept as a pointer and must outlive the list's use of it.
void MusicListLayout::offerHeartsWith(ListController& list, NoHeartDialogScript& dialog) {
    if (auto* surroundings = list.node().getComponent<MusicListSurroundings>()) surroundings->noHeart = &dialog;
}

}  // namespace beatfall
