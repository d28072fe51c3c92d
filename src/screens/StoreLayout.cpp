/*
 * Builds the store dialog: a tab strip over four panels of offers, plus a message pill and two
 * small pop-up panels. Offers come from StoreCatalogue and the configuration; addPanel() turns
 * each into a StoreItem node and hands the StorePanel both lists in the same order. Clicks run
 * through lambdas into the item or the HeartDialogScript, which holds pointers to the parts it
 * shows and hides. Order matters in build(): the extra count labels must be attached before
 * onShown() runs, and tabs and panels must be listed in the same sequence.
 */
#include "screens/StoreLayout.h"

#include <string>
#include <vector>

#include "economy/HeartDialogScript.h"
#include "economy/StoreItem.h"
#include "economy/StorePanel.h"
#include "economy/rules/StoreCatalogue.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "game/ConfigData.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "level/ActiveCircleSkin.h"
#include "screens/ViewKit.h"
#include "shell/rules/AdPlacements.h"

namespace beatfall {
namespace {

constexpr Color kItemBg{1, 1, 1, 0.07F};
constexpr Color kChosenBg{1.0F, 0.15F, 0.94F, 0.35F};
constexpr Color kBuyColor = Color::rgb255(255, 170, 0);
constexpr Color kVideoColor = Color::rgb255(0, 150, 255);
constexpr Color kTabColor{1, 1, 1, 0.10F};
constexpr Color kSoft{1, 1, 1, 0.72F};
constexpr Vec2 kFace{1000, 1500};
// The upper edge of the face measured from its centre, 750; the tab and row positions below are
// counted down from it.
constexpr float kTop = kFace.y / 2;

// The measures of one kind of item. Positions are offsets from the middle of the item's
// background, as its parts are children of that node.
struct ItemLook {
    Vec2 size;
    Vec2 icon;       // where the picture sits
    float iconSize;  // its side
    Vec2 title;
    Vec2 button;
    Vec2 buttonSize;
};

// A row across the tab: the picture on the right, the title beside it, the button on the left.
constexpr ItemLook kRow{{900, 180}, {350, 0}, 120, {130, 25}, {-305, 0}, {240, 100}};
// A row is 180 high, so 20 stays free between two rows.
constexpr float kRowPitch = 200;
// A cell of the skins' grid, three a row: the skin on top, the title, the button under it.
constexpr ItemLook kCell{{300, 210}, {0, 42}, 104, {0, -32}, {0, -75}, {250, 54}};
// Leaves 20 between columns and 8 between rows; three columns take 940 of the face's 1000.
constexpr Vec2 kCellPitch{320, 218};

// Makes one offer's node with the parts an item may need, whatever the offer, and stores them in
// the StoreItem. The offer itself is not passed in; StorePanel::setUp() gets the offers and the
// items together. Only one of the two icon pointers is set here, chosen by `isSkin`. The click
// handlers hold the item by reference, so it must not outlive its place on the background node.
StoreItem& addItem(Node& parent, const std::string& name, Vec2 at, const ItemLook& look, Sprite picture, bool isSkin) {
    Node& bg = ViewKit::addShape(parent, name, Shape::RoundedRect, at, look.size, kItemBg);
    bg.sprite->cornerRadius = 36;
    auto& item = bg.addComponent<StoreItem>();
    item.bg = &bg;
    item.unSelectedBg = kItemBg;
    item.selectedBg = kChosenBg;
    Node& icon = bg.addChild(isSkin ? "vitualItemIcon" : "generalItemIcon");
    icon.position = look.icon;
    icon.sprite = std::move(picture);
    (isSkin ? item.vitualItemIcon : item.generalItemIcon) = &icon;
    const float titleSize = isSkin ? 30.0F : 38.0F;
    item.title = &ViewKit::addLabel(bg, "title", look.title, titleSize, Color::white());
    // On a row the title ends at x 130 + 120 = 250, and the picture begins at 350 - 60 = 290. The
    // comma keeps both changes under the one condition; as two statements, the shift would hit
    // skins too. `look.title` stays as it was, which the info button below counts on.
    if (!isSkin) item.title->label->align = TextAlign::Right, item.title->position.x += 120;
    Node& button =
        ViewKit::addButton(bg, "btn", look.button, look.buttonSize, kBuyColor, "", [&item] { item.onBuyClicked(); });
    // The label is looked up by the name "Caption" that addButton() gives it, and the result is
    // used unchecked, so that name must not change on its own.
    button.find("Caption")->label->fontSize = isSkin ? 30.0F : 42.0F;
    item.btn = &button;
    item.btnTitle = button.find("Caption");
    // The price before the discount: under the button on a row, in the corner of a skin's cell.
    const Vec2 before = isSkin ? look.size * 0.5F - Vec2{240, 28} : look.button + Vec2{0, -68};
    // For a cell this gives {150, 105} - {240, 28} = {-90, 77}, the upper left; for a row {-305,
    // -68}, just below the button, whose lower edge is at -50.
    item.btnSubtitle = &ViewKit::addLabel(bg, "btnSubtitle", before, 26, kSoft);
    // Counted from the upper right corner, so it fits both looks: centre {395, 64} on a row and
    // {95, 79} on a cell.
    Node& off = ViewKit::addShape(bg, "offLabel", Shape::RoundedRect, look.size * 0.5F - Vec2{55, 26}, {100, 48},
                                  ViewKit::kHeartColor);
    off.sprite->cornerRadius = 24;
    item.offLabel = &off;
    item.offLabelText = &ViewKit::addLabel(off, "offLabelText", {0, 0}, 28, Color::white());
    // A small count badge hung on the picture's lower edge. On a row it reaches down to y -86,
    // just inside the edge at -90.
    Node& count =
        ViewKit::addShape(bg, "countBg", Shape::RoundedRect, look.icon + Vec2{0, -62}, {90, 48}, ViewKit::kGoColor);
    count.sprite->cornerRadius = 24;
    item.countBg = &count;
    item.countText = &ViewKit::addLabel(count, "countText", {0, 0}, 34, Color::white());
    item.info = &ViewKit::addButton(bg, "info", {look.title.x - 200, look.title.y - 70}, {70, 70}, kVideoColor, "؟",
                                    [&item] { item.onInfoClicked(); });
    // The chosen skin's mark where its button was: a green pill that says so.
    Node& active =
        ViewKit::addShape(bg, "activeIcon", Shape::RoundedRect, look.button, look.buttonSize, ViewKit::kGoColor);
    active.sprite->cornerRadius = look.buttonSize.y / 2;
    ViewKit::addLabel(active, "Mark", {0, 0}, titleSize, Color::white(), PlayerTexts::kChosen);
    item.activeIcon = &active;
    // Shares the button's place with the button and the chosen mark, so whoever updates the item
    // has to show just one of the three.
    Node& busy = ViewKit::addShape(bg, "loading", Shape::Ring, look.button, {80, 80}, Color::white());
    busy.sprite->ringWidth = 8;
    item.loading = &busy;
    busy.setActive(false);
    return item;
}

// Pictures for the booster packs. Goods other than the two named cases get the plus sign,
// including whatever offerPicture() passes on from its own default.
Sprite boosterPicture(StoreOffer::Goods goods, float side) {
    switch (goods) {
        case StoreOffer::Goods::FastBoosters:
            return Sprite{.shape = Shape::PlayIcon, .size = {side, side}, .color = Color::rgb255(0, 216, 255)};
        case StoreOffer::Goods::ShieldBoosters:
            // The ring's width grows with the side: at a row's 120 it is 19.2.
            return Sprite{
                .shape = Shape::Ring, .size = {side, side}, .color = ViewKit::kGoColor, .ringWidth = side * 0.16F};
        default: return GameShapes::sprite(GameShapes::kPlus, {side, side}, ViewKit::kHeartColor);
    }
}

Sprite offerPicture(const StoreOffer& offer, float side) {
    switch (offer.goods) {
        case StoreOffer::Goods::Hearts:
            return GameShapes::sprite(GameShapes::kHeart, {side, side}, ViewKit::kHeartColor);
        case StoreOffer::Goods::FreeVideo:
            // The kind of goods does not say what the video pays, so the amount decides: exactly 1
            // is drawn as a heart, anything else as a coin.
            return offer.amount == 1 ? GameShapes::sprite(GameShapes::kHeart, {side, side}, ViewKit::kHeartColor)
                                     : GameShapes::sprite(GameShapes::kCoin, {side, side}, ViewKit::kGold);
        // For a skin, `amount` is not a quantity but the number of the skin, and it selects the
        // image file.
        case StoreOffer::Goods::VisualItem: {
            Sprite skin{.shape = Shape::Image, .size = {side, side}};
            skin.image = ActiveCircleSkin::spritePathFor(offer.amount);
            return skin;
        }
        default: return boosterPicture(offer.goods, side);
    }
}

// Makes one tab's content, a node with a StorePanel and an item for each offer, and leaves it
// hidden. An empty offer list gives a panel with no items. `firstRowY` is the centre of the first
// row, not its upper edge.
StorePanel& addPanel(Node& face, HeartDialogScript& dialog, const char* name, StorePanel::Kind kind,
                     std::vector<StoreOffer> offers, float firstRowY) {
    Node& panelNode = face.addChild(name);
    auto& panel = panelNode.addComponent<StorePanel>();
    panel.dialog = &dialog;
    std::vector<StoreItem*> items;
    const bool isSkin = kind == StorePanel::Kind::Items;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const auto index = static_cast<float>(i);
        Vec2 at{0, firstRowY - kRowPitch * index};
        if (isSkin) {
            // Three a row, read right to left.
            const int column = 2 - static_cast<int>(i % 3);
            // Offer 0 gets column 2 and x 320, offer 1 x 0, offer 2 x -320. Offer 4 gives 4 % 3 =
            // 1 and 4 / 3 = 1, so it lands in the middle of the second row, 218 lower.
            at = {(static_cast<float>(column) - 1) * kCellPitch.x,
                  firstRowY - kCellPitch.y * static_cast<float>(i / 3)};
        }
        const ItemLook& look = isSkin ? kCell : kRow;
        // The offer's id goes into the node name, so ids must differ within a panel for a search
        // by name to find the right item.
        items.push_back(&addItem(panelNode, "item" + std::to_string(offers[i].id), at, look,
                                 offerPicture(offers[i], look.iconSize), isSkin));
    }
    // Must follow the loop: both vectors are moved away here. Item i belongs to offer i, and the
    // loop above is what keeps them in step.
    panel.setUp(kind, std::move(offers), std::move(items));
    panelNode.setActive(false);
    return panel;
}

// Makes a pop-up with a shade, a face, a text and a close button. It returns the face so the
// caller can add to it; the node to show or hide is the face's parent. The label comes back
// through `text`, which must not be null.
Node& addSmallPanel(Node& holder, const std::string& name, HeartDialogScript& dialog, Node** text, float height = 520) {
    Node& panel = holder.addChild(name);
    panel.order = 10;
    ViewKit::addShade(panel);
    Node& face = ViewKit::addPanel(panel, "Face", {0, 0}, {820, height});
    face.focusScope = true;
    *text = &ViewKit::addLabel(face, "Text", {0, 20}, 46, Color::white());
    (*text)->label->wrapWidth = 720;
    // Sits 90 above the lower edge whatever the height: y -170 for 520 and -290 for 760.
    ViewKit::addButton(face, "Close", {0, 90 - height / 2}, {360, 110}, Color::rgb255(120, 90, 200),
                       PlayerTexts::kClose, [&dialog] { dialog.closeHeartAddPanels(); })
        .button->isDefault = true;
    panel.setActive(false);
    return face;
}

}  // namespace

// Reads the configuration and the ad placements once, so the offers keep the values from the
// moment of building. The canvas's tree holds the result, and the returned dialog is a component
// in it.
HeartDialogScript& StoreLayout::build(Engine& engine, Node& canvas, bool readsBackKey) {
    const ConfigData config = ConfigData::getLastConfig();
    const AdPlacements placements = AdPlacements::fromSettings(engine.settings());
    // Copied into each panel further down. It refers to the engine, which has to outlive the
    // panels.
    auto toast = [&engine](std::string_view text) { engine.platform().toast(std::string(text)); };

    Node& holder = canvas.addChild(kNodeName);
    holder.order = 205;  // over the dialogs, under the wallet bar that opens it
    auto& dialog = holder.addComponent<HeartDialogScript>();
    dialog.readsBackKey = readsBackKey;
    // The shade and the main face hang under this node, while the message and the pop-ups hang
    // under the holder. Hiding this one therefore closes the store but still lets a pop-up or a
    // message appear.
    Node& back = holder.addChild("bacground");
    ViewKit::addShade(back);
    Node& face = ViewKit::addPanel(back, "Face", {0, -100}, kFace);
    face.focusScope = true;
    ViewKit::addLabel(face, "Title", {0, kTop - 80}, 64, ViewKit::kGold, PlayerTexts::kStore);

    // The tab strip, right to left: coins, hearts, boosters, skins.
    const char* tabNames[] = {PlayerTexts::kStoreCoinsTab, PlayerTexts::kStoreHeartsTab, PlayerTexts::kStoreBoostersTab,
                              PlayerTexts::kStoreItemsTab};
    // The loop index is at once the Tab value, the caption's place and the slot in tabSelected.
    // The tabs stand at x 345, 115, -115 and -345, with 15 between them.
    for (int tab = 0; tab < 4; ++tab) {
        const Vec2 at{345.0F - 230.0F * static_cast<float>(tab), kTop - 200};
        Node& button =
            ViewKit::addButton(face, "tab" + std::to_string(tab), at, {215, 96}, kTabColor, tabNames[tab],
                               [&dialog, tab] { dialog.selectTab(static_cast<HeartDialogScript::Tab>(tab)); });
        button.button->focusable = true;
        // The highlight is a child of the button laid over its full size; the caption is raised to
        // order 1 so the text stays readable on top.
        Node& selected = ViewKit::addShape(button, "Selected", Shape::RoundedRect, {0, 0}, {215, 96},
                                           ViewKit::kDialogRim.withAlpha(0.85F));
        selected.sprite->cornerRadius = 48;
        selected.order = 0;
        button.find("Caption")->order = 1;
        dialog.tabSelected[static_cast<std::size_t>(tab)] = &selected;
    }

    // The first row's centre, 390. The coin tab starts its row 250 lower, at 140, to make room for
    // the balance shown above it.
    const float firstRow = kTop - 360;
    StorePanel& coins = addPanel(face, dialog, "coinsMainPanel", StorePanel::Kind::Coins,
                                 {StoreCatalogue::freeCoinOffer()}, firstRow - 250);
    ViewKit::addLabel(coins.node(), "YourCoins", {0, firstRow + 30}, 44, kSoft, PlayerTexts::kYourCoins);
    ViewKit::addIcon(coins.node(), "Coin", GameShapes::kCoin, {130, firstRow - 80}, {100, 100}, ViewKit::kGold);
    coins.coinCountText = &ViewKit::addLabel(coins.node(), "coinsCount", {-40, firstRow - 80}, 96, ViewKit::kGold);
    // Only the coin and the heart panel get a video placement here.
    coins.videoPlacement = placements.freeCoinPlacement;
    StorePanel& hearts = addPanel(face, dialog, "heartMainPanel", StorePanel::Kind::Hearts,
                                  StoreCatalogue::heartOffers(config), firstRow);
    hearts.videoPlacement = placements.freeHeartPlacement;
    StorePanel& boosters = addPanel(face, dialog, "boosterMainPanel", StorePanel::Kind::Boosters,
                                    StoreCatalogue::boosterOffers(config), firstRow);
    // The wallet's count of each booster, under its pack.
    for (std::size_t i = 0; i < boosters.items().size(); ++i) {
        // Row i and boosterCountTexts[i] must mean the same booster, so that container needs a
        // slot for each booster offer. The word ends at x 250, in line with the row's title, and
        // the number to its left at 110.
        Node& row = boosters.items()[i]->node();
        ViewKit::addLabel(row, "Owned", {250, -45}, 34, kSoft, PlayerTexts::kOwned).label->align = TextAlign::Right;
        Node& count = ViewKit::addLabel(row, "walletCount", {110, -45}, 38, ViewKit::kGold);
        count.label->align = TextAlign::Right;
        boosters.boosterCountTexts[i] = &count;
    }
    StorePanel& skins = addPanel(face, dialog, "itemMainPanel", StorePanel::Kind::Items,
                                 StoreCatalogue::visualItemOffers(config), kTop - 363);
    for (StorePanel* panel : {&coins, &hearts, &boosters, &skins}) panel->toast = toast;
    // The same order as the tab names above: coins, hearts, boosters, skins. Changing one list
    // without the other would open the wrong panel.
    dialog.panels = {&coins, &hearts, &boosters, &skins};
    // The counts filled in above read the wallet now; the tabs were set up before the labels existed.
    for (StorePanel* panel : dialog.panels) panel->onShown();

    dialog.backItem = &ViewKit::addButton(face, "backItem", {0, -kTop + 75}, {420, 100}, Color::rgb255(120, 90, 200),
                                          PlayerTexts::kBack, [&dialog] { dialog.closeAllPanels(); });
    dialog.backItem->button->isDefault = true;

    Node& message = holder.addChild("messagePanel");
    // Above the pop-ups' order of 10, so a message can be read while one of them is open.
    message.order = 20;
    Node& pill = ViewKit::addShape(message, "Pill", Shape::RoundedRect, {0, -560}, {760, 120}, ViewKit::kGoColor);
    pill.sprite->cornerRadius = 60;
    dialog.messageText = &ViewKit::addLabel(pill, "messageText", {0, 0}, 46, Color::white());
    message.setActive(false);
    dialog.messagePanel = &message;

    // addSmallPanel() returns the face, so parent() is taken to get the node that includes the
    // shade; hiding the face alone would leave the shade up.
    dialog.heartConfirmationPanel =
        addSmallPanel(holder, "heartConfirmationPanel", dialog, &dialog.heartConfirmationPanel_Text).parent();
    Node* infoText = nullptr;
    // The booster's info: its picture on top, the title, the text, then the close button.
    Node& info = addSmallPanel(holder, "infoPanel", dialog, &infoText, 760);
    Node& picture = info.addChild("Picture");
    picture.position = {0, 250};
    // Has no sprite yet and stays hidden until the dialog gives it one.
    picture.setActive(false);
    dialog.infoPicture = &picture;
    dialog.infoTitle = &ViewKit::addLabel(info, "Title", {0, 120}, 56, ViewKit::kGold);
    // Moved down from the default y of 20, because the picture at 250 and the title at 120 take
    // the upper half of this taller pop-up.
    infoText->position.y = -30;
    dialog.infoText = infoText;
    dialog.infoPanel = info.parent();
    // The store is left closed, with no tab selected by this function; opening it is up to the
    // dialog script.
    back.setActive(false);
    dialog.bacground = &back;
    return dialog;
}

}  // namespace beatfall
