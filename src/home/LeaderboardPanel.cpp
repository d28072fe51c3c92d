/*
 * Builds a full-window overlay the first time it is shown, then keeps it and refills its labels on
 * later openings. The local best and total are read from client_ at once, while the online rows
 * are filled by a callback, so the panel can be open with those rows still blank or showing the
 * previous answer. open_ pairs one input blocker with one opening, and alive_ tells a late
 * callback whether the panel still exists. A score server has to be set before the first show,
 * because the layout depends on it.
 */
#include "home/LeaderboardPanel.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"
#include "services/LocalGameServicesClient.h"
#include "services/OnlineScoresClient.h"

namespace beatfall {
namespace {

constexpr int kPanelOrder = 990;  // under the house video, over every screen

}  // namespace

LeaderboardPanel& LeaderboardPanel::create(Engine& engine, LocalGameServicesClient& client) {
    Node& node = engine.screens().persistent().canvas().addChild("Leaderboard");
    node.order = kPanelOrder;
    // Stays hidden, with no children built, until the client first asks for a board.
    node.setActive(false);
    LeaderboardPanel& panel = node.addComponent<LeaderboardPanel>(client);
    // The callback holds a plain reference, so the client must not call it once the panel is
    // destroyed.
    client.setShowBoard([&panel](const std::string& id) { panel.show(id); });
    return panel;
}

void LeaderboardPanel::build() {
    Node& root = node();
    WindowCover::addTo(PanelLook::shape(root, "Backdrop", Shape::Rect, {0, 0},
                                        {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                        PanelLook::kNight.withAlpha(0.78F)));
    // With the online rows below it, the card moves up to leave them room.
    Node& card = PanelLook::panel(root, "Card", {0, online_ != nullptr ? 250.0F : 0.0F}, {860, 1080}, 64);
    PanelLook::shape(card, "Halo", Shape::Circle, {0, 330}, {250, 250}, PanelLook::kGold.withAlpha(0.14F));
    Node& cup = card.addChild("Cup");
    cup.position = {0, 330};
    cup.sprite = GameShapes::sprite(GameShapes::kCup, {170, 170}, PanelLook::kGold);
    PanelLook::text(card, "Title", {0, 170}, kTitle, 74, Color::white(), true);

    Node& bestRow = PanelLook::shape(card, "BestRow", Shape::RoundedRect, {0, 10}, {720, 190}, PanelLook::kDusk, 40);
    PanelLook::shape(bestRow, "Accent", Shape::RoundedRect, {345, 0}, {12, 130}, PanelLook::kLanes[0], 6);
    PanelLook::text(bestRow, "Caption", {300, 45}, kBestCaption, 44, PanelLook::kSoftText, false, TextAlign::Right);
    // Left empty here; show() writes the value on every opening, as it does for total_.
    best_ = &PanelLook::text(bestRow, "Value", {300, -35}, "", 64, PanelLook::kGold, true, TextAlign::Right);

    Node& totalRow =
        PanelLook::shape(card, "TotalRow", Shape::RoundedRect, {0, -200}, {720, 190}, PanelLook::kDusk, 40);
    PanelLook::shape(totalRow, "Accent", Shape::RoundedRect, {345, 0}, {12, 130}, PanelLook::kLanes[4], 6);
    PanelLook::text(totalRow, "Caption", {300, 45}, kTotalCaption, 44, PanelLook::kSoftText, false, TextAlign::Right);
    total_ = &PanelLook::text(totalRow, "Value", {300, -35}, "", 64, Color::white(), true, TextAlign::Right);

    Node& close = PanelLook::shape(card, "Close", Shape::RoundedRect, {0, -410}, {420, 120}, PanelLook::kGold, 60);
    PanelLook::text(close, "Text", {0, 0}, kClose, 54, PanelLook::kNight, true);
    close.button = Button{.size = {420, 120}, .onClick = [this] { this->close(); }, .isDefault = true};
    closeButton_ = &close;
    if (online_ != nullptr) buildOnlineRows(card);
}

// Positions are relative to the card: its centre is at y 250 and its lower side at 250 - 540 =
// -290, while the list's centre is at 250 - 840 = -590 and its upper side at -340, which leaves a
// gap of 50 before the edges.
void LeaderboardPanel::buildOnlineRows(Node& card) {
    // Under the card, so the local rows keep their place; each row reads right to left: rank, name, score.
    Node& list = PanelLook::panel(card, "Online", {0, -840}, {860, 500}, 48);
    PanelLook::text(list, "Title", {0, 200}, kOnlineTitle, 48, PanelLook::kGold, true);
    for (int row = 0; row < kOnlineRows; ++row) {
        const Color accent = PanelLook::kLanes[static_cast<std::size_t>(row) % PanelLook::kLanes.size()];
        // Rows are 74 apart and 64 high, so 10 stays free between them: the centres run 115, 41,
        // -33, -107, -181, and the last row ends at -213, inside the list's -250.
        Node& face = PanelLook::shape(list, "Row" + std::to_string(row), Shape::RoundedRect,
                                      {0, 115.0F - 74.0F * static_cast<float>(row)}, {760, 64}, PanelLook::kDusk, 26);
        PanelLook::shape(face, "Accent", Shape::RoundedRect, {368, 0}, {8, 40}, accent, 4);
        OnlineRow shown;
        shown.face = &face;
        shown.rank = &PanelLook::text(face, "Rank", {340, 0}, "", 38, accent, true, TextAlign::Right);
        shown.name = &PanelLook::text(face, "Name", {270, 0}, "", 36, Color::white(), false, TextAlign::Right);
        shown.score = &PanelLook::text(face, "Score", {-230, 0}, "", 40, PanelLook::kGold, true);
        // Hidden until an answer has an entry for it.
        face.setActive(false);
        onlineRows_.push_back(shown);
    }
    onlineMessage_ = &PanelLook::text(list, "Message", {0, 0}, "", 40, PanelLook::kSoftText);
}

void LeaderboardPanel::loadOnlineRows() {
    if (online_ == nullptr) return;
    std::weak_ptr<bool> alive = alive_;
    // The player's own public key is taken when the request is made and compared with the entries
    // in the answer to find their row.
    online_->loadTop("total", kOnlineRows, [this, alive, self = online_->keys().publicKeyHex()](
                                               OnlineScoresClient::Rows rows) {
        // Has to come before any use of a member, since `this` may already be gone.
        if (alive.expired()) return;
        onlineMessage_->label->text = rows ? "" : kOffline;
        for (std::size_t i = 0; i < onlineRows_.size(); ++i) {
            const OnlineRow& shown = onlineRows_[i];
            // A short answer hides the rest: with 3 entries, rows 0 to 2 show and rows 3 and 4 do
            // not. Without an answer all of them hide, leaving the message.
            shown.face->setActive(rows && i < rows->size());
            if (!shown.face->activeSelf()) continue;
            const BoardEntry& entry = (*rows)[i];
            shown.rank->label->text = PersianDigits::of(entry.rank);
            // A player without a name is shown by the fingerprint of their key.
            shown.name->label->text = entry.name.empty() ? PlayerKeys::fingerprint(entry.player) : entry.name;
            shown.score->label->text = PersianDigits::of(entry.score);
            const bool own = entry.player == self;
            // Both colours are set in either case, because the row may have held the player's own
            // entry in the previous answer.
            shown.face->sprite->color = own ? PanelLook::kOwnRow : PanelLook::kDusk;
            shown.name->label->color = own ? PanelLook::kGold : Color::white();
        }
    });
}

// Gives one text per built row, hidden ones included, so an index here is the row's place in the
// list.
std::vector<std::string> LeaderboardPanel::onlineTexts() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < onlineRows_.size(); ++i) {
        const OnlineRow& shown = onlineRows_[i];
        if (!shown.face->activeSelf()) {
            // The server's silence shows once, where the first row would be.
            texts.push_back(i == 0 ? onlineMessage_->label->text : "");
            continue;
        }
        texts.push_back(shown.rank->label->text + ". " + shown.name->label->text + "  " + shown.score->label->text);
    }
    return texts;
}

void LeaderboardPanel::show(const std::string& leaderboardId) {
    // best_ doubles as the "already built" flag; the labels below exist only after build().
    if (best_ == nullptr) build();
    const LeaderboardScore best = client_.best(leaderboardId);
    // Validity decides, not the value, so a valid score of 0 reads as a digit and not as kNoScore.
    best_->label->text = best.valid ? PersianDigits::of(best.value) : kNoScore;
    total_->label->text = PersianDigits::of(client_.total());
    loadOnlineRows();
    // Showing another board while open refreshes the texts but must not add a second blocker,
    // since close() removes just one.
    if (!open_) engine().input().addScreenBlocker();
    open_ = true;
    node().setActive(true);
}

void LeaderboardPanel::close() {
    // The button, the back key and onDestroy() all end here; a second call must not remove a
    // blocker this panel no longer holds.
    if (!open_) return;
    open_ = false;
    engine().input().removeScreenBlocker();
    node().setActive(false);
}

// Like totalText(), needs a first show() before it, as the label pointers are null until then.
const std::string& LeaderboardPanel::bestText() const { return best_->label->text; }
const std::string& LeaderboardPanel::totalText() const { return total_->label->text; }

void LeaderboardPanel::update() {
    if (open_ && engine().input().backPressed()) close();
}

void LeaderboardPanel::onDestroy() {
    // Drops the one strong reference, so the weak copies held by pending requests expire.
    alive_.reset();
    // A panel destroyed while open would otherwise leave its input blocker behind.
    close();
}

}  // namespace beatfall
