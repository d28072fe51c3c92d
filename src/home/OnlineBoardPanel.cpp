/*
 * Draws an OnlineSongBoard, which loads the rows and fetches replays, as a fixed set of row nodes.
 * build() makes the nodes on the first show(); after that each change the board reports runs
 * refresh(), which rewrites rows, status and notice from the model. show() and close() also add
 * and remove one screen blocker on the input, kept in pairs by open_. A fetched replay arrives in
 * replayCame(), which closes the panel before handing the replay on.
 */
#include "home/OnlineBoardPanel.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/WindowCover.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"
#include "services/OnlineScoresClient.h"
#include "services/PlayerKeys.h"

namespace beatfall {
namespace {

constexpr int kPanelOrder = 991;  // over the local leaderboard panel, under the house video
constexpr Vec2 kCard{900, 1560};
constexpr Vec2 kRow{800, 88};
constexpr float kFirstRowY = 560;
// Row i is centred at 560 - 100 * i, so row 3 is at 260. With rows 88 high, 12 units stay free
// between neighbours.
constexpr float kRowStep = 100;
constexpr float kSpinnerTurnsPerSecond = 0.8F;
constexpr Color kWatchColor = Color::rgb255(0, 150, 255);

void setText(Node* node, const std::string& text) { node->label->text = text; }

std::string whoOf(const BoardEntry& entry) {
    return entry.name.empty() ? PlayerKeys::fingerprint(entry.player) : entry.name;
}

}  // namespace

OnlineBoardPanel& OnlineBoardPanel::create(Engine& engine, OnlineScoresClient& client) {
    Node& node = engine.screens().persistent().canvas().addChild("OnlineBoard");
    node.order = kPanelOrder;
    node.setActive(false);
    return node.addComponent<OnlineBoardPanel>(client);
}

OnlineBoardPanel::OnlineBoardPanel(OnlineScoresClient& client) : board_(client) {
    board_.setOnChange([this] {
        // status_ is null until build() has run; a change reported before that has no nodes to
        // draw into.
        if (status_ != nullptr) refresh();
    });
    board_.setWatchReplay([this](std::int64_t songId, std::string replay) { replayCame(songId, std::move(replay)); });
}

void OnlineBoardPanel::build() {
    Node& root = node();
    root.focusScope = true;  // the keyboard goes round the board's buttons only
    WindowCover::addTo(PanelLook::shape(root, "Backdrop", Shape::Rect, {0, 0},
                                        {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                        PanelLook::kNight.withAlpha(0.8F)));
    Node& card = PanelLook::panel(root, "Card", {0, 0}, kCard, 64);
    PanelLook::shape(card, "TitleBand", Shape::RoundedRect, {0, 690}, {820, 120}, PanelLook::kDusk, 44);
    PanelLook::shape(card, "TitleAccent", Shape::RoundedRect, {0, 632}, {260, 8}, PanelLook::kGold, 4);
    PanelLook::text(card, "Title", {0, 695}, kTitle, 62, Color::white(), true);
    // All the rows the model can hold are made once, and refresh() hides those not in use, so no
    // nodes are added or removed as boards change.
    for (std::size_t i = 0; i < static_cast<std::size_t>(OnlineBoard::kMostRows); ++i) {
        rows_.push_back(buildRow(card, i, kFirstRowY - kRowStep * static_cast<float>(i)));
    }
    spinner_ = &PanelLook::shape(card, "Busy", Shape::Ring, {0, 140}, {110, 110}, PanelLook::kLanes[0]);
    spinner_->sprite->ringWidth = 12;
    // The open part of the ring makes its turning visible; a full ring would seem to stand still.
    spinner_->sprite->fill = 0.7F;
    status_ = &PanelLook::text(card, "Status", {0, 0}, "", 46, PanelLook::kSoftText);
    status_->label->wrapWidth = kRow.x;
    notice_ = &PanelLook::text(card, "Notice", {0, -530}, "", 40, PanelLook::kGold);
    notice_->label->wrapWidth = kRow.x;
    Node& close = PanelLook::shape(card, "Close", Shape::RoundedRect, {0, -660}, {420, 120}, PanelLook::kGold, 60);
    PanelLook::text(close, "Text", {0, 0}, kClose, 54, PanelLook::kNight, true);
    // The local node named close hides the method, so the handler has to say this->close().
    close.button = Button{.size = {420, 120}, .onClick = [this] { this->close(); }, .isDefault = true};
    closeButton_ = &close;
}

OnlineBoardPanel::RowView OnlineBoardPanel::buildRow(Node& card, std::size_t index, float y) {
    RowView view;
    view.root = &card.addChild("Row" + std::to_string(index));
    view.root->position = {0, y};
    view.face = &PanelLook::shape(*view.root, "Face", Shape::RoundedRect, {0, 0}, kRow, PanelLook::kDusk, 30);
    // The accent colours repeat by index when there are more rows than lanes.
    const Color accent = PanelLook::kLanes[index % PanelLook::kLanes.size()];
    PanelLook::shape(*view.face, "Accent", Shape::RoundedRect, {390, 0}, {10, 56}, accent, 5);
    // Right to left: the rank, the name, the score, the watch button.
    view.rank = &PanelLook::text(*view.root, "Rank", {360, 0}, "", 42, accent, true, TextAlign::Right);
    view.name = &PanelLook::text(*view.root, "Name", {270, 0}, "", 40, Color::white(), false, TextAlign::Right);
    view.score = &PanelLook::text(*view.root, "Score", {-150, 0}, "", 44, PanelLook::kGold, true);
    Node& watch = PanelLook::shape(*view.root, "Watch", Shape::RoundedRect, {-310, 0}, {170, 66}, kWatchColor, 33);
    PanelLook::shape(watch, "Icon", Shape::PlayIcon, {52, 0}, {28, 30}, Color::white());
    PanelLook::text(watch, "Text", {-18, 0}, kWatch, 34, Color::white(), true);
    // The handler keeps the row's index, not an entry: it watches whatever the board holds at that
    // place when pressed.
    watch.button = Button{.size = {170, 66}, .onClick = [this, index] { board_.watch(index); }};
    view.watch = &watch;
    view.gap = &PanelLook::text(*view.root, "Gap", {0, 0}, "…", 56, PanelLook::kSoftText, true);
    return view;
}

void OnlineBoardPanel::show(std::int64_t songId, OnlineSongBoard::WatchReplay watch) {
    // The nodes must exist before load() at the end, since a change reported during that call
    // already needs them.
    if (status_ == nullptr) build();
    watch_ = std::move(watch);
    // Calling show() on an open panel only changes the song. A second blocker would outlast the
    // single removal in close() and keep the screen below blocked.
    if (!open_) engine().input().addScreenBlocker();
    open_ = true;
    node().setActive(true);
    board_.load(songId);
}

void OnlineBoardPanel::close() {
    // Repeated calls are harmless to the blocker count: only the call that finds the panel open
    // removes one.
    if (!open_) return;
    open_ = false;
    engine().input().removeScreenBlocker();
    node().setActive(false);
}

// The board gives way to the watch: the screen below opens it (or refuses it with its own message).
void OnlineBoardPanel::replayCame(std::int64_t songId, std::string replay) {
    // A replay that arrives after the player closed the panel is dropped, so no watch screen opens
    // unasked.
    if (!open_) return;
    // Taken out of the member first, because the callback may call show() again, which assigns
    // watch_ while the function is still running.
    const OnlineSongBoard::WatchReplay watch = std::move(watch_);
    close();
    if (watch) {
        watch(songId, std::move(replay));
    } else {
        Log::warning("scores: a replay of song ", songId, " came with no screen to watch it");
    }
}

void OnlineBoardPanel::refresh() {
    const OnlineBoard& model = board_.board();
    const std::vector<OnlineBoard::Row>& rows = model.rows();
    // Views beyond the model's rows get null and are hidden: with 3 rows, views 0 to 2 are filled
    // and the rest switched off.
    for (std::size_t i = 0; i < rows_.size(); ++i) showRow(rows_[i], i < rows.size() ? &rows[i] : nullptr);
    const bool loading = model.state() == OnlineBoard::State::Loading;
    spinner_->setActive(loading);
    std::string status;
    if (loading) status = kLoading;
    if (model.state() == OnlineBoard::State::Offline) status = kOffline;
    // An empty list counts as an empty board only in the Rows state; while loading or offline it
    // just means nothing has come.
    if (model.state() == OnlineBoard::State::Rows && rows.empty()) status = kEmpty;
    setText(status_, status);
    std::string notice;
    if (board_.watching() == OnlineSongBoard::Watching::Fetching) notice = kFetchingReplay;
    if (board_.watching() == OnlineSongBoard::Watching::Failed) notice = kReplayMissing;
    setText(notice_, notice);
}

void OnlineBoardPanel::showRow(RowView& view, const OnlineBoard::Row* row) {
    view.root->setActive(row != nullptr);
    if (row == nullptr) return;
    view.face->setActive(!row->gap);
    view.gap->setActive(row->gap);
    for (Node* part : {view.rank, view.name, view.score, view.watch}) part->setActive(!row->gap);
    // A gap row keeps its old texts in the hidden labels, which is why rowTexts() looks at the gap
    // before reading them.
    if (row->gap) return;
    // Views are used again for other entries, so the plain look is set as explicitly as the gold
    // one; otherwise a former own row would stay gold.
    view.face->sprite->color = row->own ? PanelLook::kOwnRow : PanelLook::kDusk;
    view.name->label->color = row->own ? PanelLook::kGold : Color::white();
    view.name->label->bold = row->own;
    setText(view.rank, PersianDigits::of(row->entry.rank));
    setText(view.name, whoOf(row->entry));
    setText(view.score, PersianDigits::of(row->entry.score));
}

std::vector<std::string> OnlineBoardPanel::rowTexts() const {
    std::vector<std::string> texts;
    for (const RowView& view : rows_) {
        // Asks for the row's own switch, not the hierarchy, so the texts can be read while the
        // panel itself is hidden.
        if (!view.root->activeSelf()) {
            texts.emplace_back();
        } else if (view.gap->activeSelf()) {
            texts.emplace_back("…");
        } else {
            texts.push_back(view.rank->label->text + " " + view.name->label->text + " " + view.score->label->text);
        }
    }
    return texts;
}

// This and noticeText() need an earlier show(), as the labels are made in build().
const std::string& OnlineBoardPanel::statusText() const { return status_->label->text; }
const std::string& OnlineBoardPanel::noticeText() const { return notice_->label->text; }

// Null past the last row and before the first show(); a row that is hidden or a gap still returns
// its button.
Node* OnlineBoardPanel::watchButton(std::size_t row) const { return row < rows_.size() ? rows_[row].watch : nullptr; }

void OnlineBoardPanel::update() {
    if (!open_) return;
    if (engine().input().backPressed()) {
        close();
        return;
    }
    if (spinner_->activeSelf()) {
        // 0.8 turns a second is 288 degrees, so a frame of 1/60 second turns the ring by 4.8.
        spinner_->rotation -= 360.0F * kSpinnerTurnsPerSecond * static_cast<float>(engine().time().frameTime());
    }
}

// A panel destroyed while open would otherwise leave its screen blocker on the input.
void OnlineBoardPanel::onDestroy() { close(); }

}  // namespace beatfall
