#pragma once

#include <string>

#include "engine/Component.h"

namespace beatfall {

class Engine;
class LocalGameServicesClient;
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

    // Makes the panel on the canvas of the objects kept across screens and has the client open it.
    static LeaderboardPanel& create(Engine& engine, LocalGameServicesClient& client);

    explicit LeaderboardPanel(LocalGameServicesClient& client) : client_(client) {}

    void show(const std::string& leaderboardId);
    void close();
    bool open() const { return open_; }
    Node* closeButton() const { return closeButton_; }
    const std::string& bestText() const;
    const std::string& totalText() const;

    void update() override;
    void onDestroy() override;

private:
    void build();

    LocalGameServicesClient& client_;
    bool open_ = false;
    Node* best_ = nullptr;
    Node* total_ = nullptr;
    Node* closeButton_ = nullptr;
};

}  // namespace beatfall
