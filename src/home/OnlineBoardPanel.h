#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "services/OnlineSongBoard.h"

namespace beatfall {

class Engine;
class Node;
class OnlineScoresClient;

// A song's online board as the player sees it: a panel above every screen with the top rows and the rows around
// the player (their own row in gold), each with its rank, name (or the key's fingerprint), verified score in
// Persian digits, right to left, and a watch button; a turning ring while the board loads and a message when the
// server does not answer. Tab and Enter reach every button; the close button or the back key closes it.
class OnlineBoardPanel : public Component {
public:
    static constexpr const char* kTitle = "برترین‌های این آهنگ";
    static constexpr const char* kLoading = "در حال دریافت جدول…";
    static constexpr const char* kOffline = "سرور امتیازها پاسخ نمی‌دهد؛ کمی بعد دوباره سر بزنید";
    static constexpr const char* kEmpty = "هنوز کسی در این آهنگ امتیازی ثبت نکرده";
    static constexpr const char* kWatch = "تماشا";
    static constexpr const char* kFetchingReplay = "در حال دریافت بازی…";
    static constexpr const char* kReplayMissing = "بازی این بازیکن دریافت نشد";
    static constexpr const char* kClose = "بستن";

    // Makes the panel, hidden, on the canvas of the objects kept across screens.
    static OnlineBoardPanel& create(Engine& engine, OnlineScoresClient& client);

    explicit OnlineBoardPanel(OnlineScoresClient& client);

    // Opens the song's board; a watched row's replay closes it and goes to `watch` (none: it is only logged).
    // A replay that does not come leaves the board open with kReplayMissing.
    void show(std::int64_t songId, OnlineSongBoard::WatchReplay watch = {});
    void close();
    bool open() const { return open_; }

    const OnlineSongBoard& board() const { return board_; }
    // Each row as shown, "rank name score" ("" for a row not in use, "…" for the gap); the message under the title.
    std::vector<std::string> rowTexts() const;
    const std::string& statusText() const;
    const std::string& noticeText() const;
    Node* watchButton(std::size_t row) const;
    Node* closeButton() const { return closeButton_; }

    void update() override;
    void onDestroy() override;

private:
    struct RowView {
        Node* root = nullptr;
        Node* face = nullptr;
        Node* rank = nullptr;
        Node* name = nullptr;
        Node* score = nullptr;
        Node* watch = nullptr;
        Node* gap = nullptr;
    };
    void build();
    RowView buildRow(Node& card, std::size_t index, float y);
    void refresh();
    void showRow(RowView& view, const OnlineBoard::Row* row);
    void replayCame(std::int64_t songId, std::string replay);

    OnlineSongBoard board_;
    OnlineSongBoard::WatchReplay watch_;
    bool open_ = false;
    std::vector<RowView> rows_;
    Node* status_ = nullptr;
    Node* spinner_ = nullptr;
    Node* notice_ = nullptr;
    Node* closeButton_ = nullptr;
};

}  // namespace beatfall
