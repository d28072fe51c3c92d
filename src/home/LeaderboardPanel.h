#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace beatfall {

class Engine;
class LocalGameServicesClient;
class OnlineScoresClient;
class Node;

// The in-game leaderboard: a rounded panel above every screen with the player's best on the board shown and the
// total of every board, in Persian digits. While it is open the screen below gets no input; its button or the
// back key closes it.
class LeaderboardPanel : public Component {
public:
    static constexpr const char* kTitle = "جدول امتیازها";
    static constexpr const char* kBestCaption = "بهترین امتیاز شما";
    static constexpr const char* kTotalCaption = "مجموع امتیازهای شما";
    static constexpr const char* kNoScore = "هنوز امتیازی ثبت نشده";
    static constexpr const char* kClose = "بستن";
    static constexpr const char* kOnlineTitle = "برترین‌های همه";
    static constexpr const char* kOffline = "سرور امتیازها پاسخ نمی‌دهد";
    static constexpr int kOnlineRows = 5;

    // Makes the panel on the canvas of the objects kept across screens and has the client open it.
    static LeaderboardPanel& create(Engine& engine, LocalGameServicesClient& client);

    explicit LeaderboardPanel(LocalGameServicesClient& client) : client_(client) {}

    // With a score server, the panel also lists the best players of the online total board (the sum of each
    // player's verified bests).
    void useOnlineBoards(OnlineScoresClient* online) { online_ = online; }
    void show(const std::string& leaderboardId);
    void close();
    bool open() const { return open_; }
    Node* closeButton() const { return closeButton_; }
    const std::string& bestText() const;
    const std::string& totalText() const;
    // The online rows as shown, "rank. name  score" ("" for an empty row, the message in the first when the server
    // did not answer); empty without a score server.
    std::vector<std::string> onlineTexts() const;

    void update() override;
    void onDestroy() override;

private:
    void build();
    void buildOnlineRows(Node& card);
    void loadOnlineRows();

    LocalGameServicesClient& client_;
    bool open_ = false;
    Node* best_ = nullptr;
    Node* total_ = nullptr;
    Node* closeButton_ = nullptr;
    struct OnlineRow {
        Node* face = nullptr;
        Node* rank = nullptr;
        Node* name = nullptr;
        Node* score = nullptr;
    };
    OnlineScoresClient* online_ = nullptr;
    std::vector<OnlineRow> onlineRows_;
    Node* onlineMessage_ = nullptr;
    // Answers that arrive after the panel is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace beatfall
