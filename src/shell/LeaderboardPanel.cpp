/*
 * Shows the player's best and total scores on a card over the screens, with a list of online
 * scores when an online client is set. create() adds the hidden panel and registers it with the
 * local client, whose request for a board then leads to show(). The views are built at the first
 * show() and reused after that. Local scores are written at once, while online rows are filled in
 * when their answer comes. open_ keeps the input blocker paired: one added on opening, one removed
 * on closing.
 */
#include "shell/LeaderboardPanel.h"

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/WindowCover.h"
#include "game/GameShapes.h"
#include "services/LocalGameServicesClient.h"
#include "services/OnlineScoresClient.h"
#include "shell/ShellLook.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

constexpr int kPanelOrder = 990;  // under the house video, over every screen

}  // namespace

LeaderboardPanel& LeaderboardPanel::create(Engine& engine, LocalGameServicesClient& client) {
    Node& node = engine.screens().persistent().canvas().addChild("Leaderboard");
    node.order = kPanelOrder;
    node.setActive(false);
    LeaderboardPanel& panel = node.addComponent<LeaderboardPanel>(client);
    // The callback holds the panel by reference, so it may run only while the panel exists.
    client.setShowBoard([&panel](const std::string& id) { panel.show(id); });
    return panel;
}

// Runs once, from the first show(), which takes a null best_ as the sign that nothing is built
// yet.
void LeaderboardPanel::build() {
    Node& root = node();
    WindowCover::addTo(ShellLook::shape(root, "Backdrop", Shape::Rect, {0, 0},
                                        {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                        ShellLook::kNight.withAlpha(0.78F)));
    Node& card = ShellLook::panel(root, "Card", {0, 0}, {860, 1080}, 64);
    ShellLook::shape(card, "Halo", Shape::Circle, {0, 330}, {250, 250}, ShellLook::kGold.withAlpha(0.14F));
    Node& cup = card.addChild("Cup");
    cup.position = {0, 330};
    cup.sprite = GameShapes::sprite(GameShapes::kCup, {170, 170}, ShellLook::kGold);
    ShellLook::text(card, "Title", {0, 170}, kTitle, 74, Color::white(), true);

    Node& bestRow = ShellLook::shape(card, "BestRow", Shape::RoundedRect, {0, 10}, {720, 190}, ShellLook::kDusk, 40);
    ShellLook::shape(bestRow, "Accent", Shape::RoundedRect, {345, 0}, {12, 130}, ShellLook::kLanes[0], 6);
    ShellLook::text(bestRow, "Caption", {300, 45}, kBestCaption, 44, ShellLook::kSoftText, false, TextAlign::Right);
    best_ = &ShellLook::text(bestRow, "Value", {300, -35}, "", 64, ShellLook::kGold, true, TextAlign::Right);

    Node& totalRow =
        ShellLook::shape(card, "TotalRow", Shape::RoundedRect, {0, -200}, {720, 190}, ShellLook::kDusk, 40);
    ShellLook::shape(totalRow, "Accent", Shape::RoundedRect, {345, 0}, {12, 130}, ShellLook::kLanes[4], 6);
    ShellLook::text(totalRow, "Caption", {300, 45}, kTotalCaption, 44, ShellLook::kSoftText, false, TextAlign::Right);
    total_ = &ShellLook::text(totalRow, "Value", {300, -35}, "", 64, Color::white(), true, TextAlign::Right);

    Node& close = ShellLook::shape(card, "Close", Shape::RoundedRect, {0, -410}, {420, 120}, ShellLook::kGold, 60);
    ShellLook::text(close, "Text", {0, 0}, kClose, 54, ShellLook::kNight, true);
    // The button and the back key both end in close(), so the input blocker is released the same
    // way.
    close.button = Button{.size = {420, 120}, .onClick = [this] { this->close(); }, .isDefault = true};
    closeButton_ = &close;
    // Decided once, at the first show(). With an online client set only after that, onlineRows_
    // stays empty and an answer has no row to write to.
    if (online_ != nullptr) buildOnlineRows(card);
}

void LeaderboardPanel::buildOnlineRows(Node& card) {
    // Beside the card, so the local rows keep their place.
    Node& list = ShellLook::panel(card, "Online", {0, -700}, {860, 420}, 48);
    ShellLook::text(list, "Title", {0, 160}, kOnlineTitle, 48, ShellLook::kGold, true);
    for (int row = 0; row < kOnlineRows; ++row) {
        // Rows go down in steps of 60 from y = 90: 90, 30, -30 and so on. A larger kOnlineRows
        // needs a taller list panel.
        onlineRows_.push_back(&ShellLook::text(list, "Row" + std::to_string(row), {300, 90.0F - 60.0F * row}, "", 40,
                                               Color::white(), false, TextAlign::Right));
    }
}

void LeaderboardPanel::loadOnlineRows() {
    if (online_ == nullptr) return;
    // The answer may come after the panel is destroyed. onDestroy() resets alive_, so the weak
    // copy is expired by then and the callback returns before it touches any member.
    std::weak_ptr<bool> alive = alive_;
    online_->loadTop("total", kOnlineRows, [this, alive](OnlineScoresClient::Rows rows) {
        if (alive.expired()) return;
        // Goes over the rows, not the answer, so rows beyond a short answer are emptied and keep
        // nothing from an earlier show. Until an answer comes the old texts stay.
        for (std::size_t i = 0; i < onlineRows_.size(); ++i) {
            std::string text;
            if (!rows) {
                // With no answer the first row alone carries the offline note and the others are
                // blank.
                text = i == 0 ? kOffline : "";
            } else if (i < rows->size()) {
                const BoardEntry& entry = (*rows)[i];
                // A player without a name is listed by the fingerprint of their key.
                const std::string who = entry.name.empty() ? PlayerKeys::fingerprint(entry.player) : entry.name;
                text = PersianDigits::of(entry.rank) + ". " + who + "  " + PersianDigits::of(entry.score);
            }
            onlineRows_[i]->label->text = text;
        }
    });
}

std::vector<std::string> LeaderboardPanel::onlineTexts() const {
    std::vector<std::string> texts;
    for (const Node* row : onlineRows_) texts.push_back(row->label->text);
    return texts;
}

void LeaderboardPanel::show(const std::string& leaderboardId) {
    if (best_ == nullptr) build();
    const LeaderboardScore best = client_.best(leaderboardId);
    // A board without a valid score shows kNoScore, so it can't be taken for a score of zero.
    best_->label->text = best.valid ? PersianDigits::of(best.value) : kNoScore;
    total_->label->text = PersianDigits::of(client_.total());
    loadOnlineRows();
    // A second show() while open renews the texts but must not add another blocker, since close()
    // removes just one.
    if (!open_) engine().input().addScreenBlocker();
    open_ = true;
    node().setActive(true);
}

void LeaderboardPanel::close() {
    // onDestroy() calls this for a panel that may be closed already; without the check it would
    // remove a blocker the panel does not hold.
    if (!open_) return;
    open_ = false;
    engine().input().removeScreenBlocker();
    node().setActive(false);
}

// This and totalText() need a show() first, as the labels don't exist before it.
const std::string& LeaderboardPanel::bestText() const { return best_->label->text; }
const std::string& LeaderboardPanel::totalText() const { return total_->label->text; }

void LeaderboardPanel::update() {
    if (open_ && engine().input().backPressed()) close();
}

void LeaderboardPanel::onDestroy() {
    // Reset first, so that from here on a late online answer is dropped.
    alive_.reset();
    close();
}

}  // namespace beatfall
