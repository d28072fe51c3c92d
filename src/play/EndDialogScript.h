#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "economy/rules/PlaySettlement.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "play/DialogsLayer.h"
#include "play/rules/BestReplays.h"
#include "play/rules/EndOfPlayFlow.h"
#include "services/OnlineSongBoard.h"

namespace beatfall {

class AudioSource;
class GameServicesClient;
class PlaySubmitter;
class SongLeaderboard;
class Node;
class PlayAnalytics;
class PlayControl;
class PlayLeaving;
class PlaySession;

// The results dialog that closes a play: settles it once (PlaySettlement), shows the trophies of the reward level,
// counts the score up, then offers the coin gift and the song's best, and plays its fanfare.
class EndDialogScript : public Component, public EndOfPlayFlow {
public:
    EndDialogScript();
    ~EndDialogScript() override;

    static constexpr float kCountUpSeconds = 2.0F;
    static constexpr double kGiftShownSeconds = 2.5;

    // What the play was, for the settlement; bound by the layout.
    struct Song {
        std::int32_t id = 0;
        std::string title;
        std::int64_t msl = 0;
        std::string leaderboardId;
        bool isTutorial = false;
        bool isDeveloperTest = false;
        // A watched replay: its results show without rewards, and nothing of them is kept or sent.
        bool isWatch = false;
    };

    void onEndGame() override;
    bool isEndDialogShown() override;
    void loadMenu() override;

    void onGetRewardClick();
    void showSecondDataPanel();
    void onRestartClickInEnd();
    // The leaderboard button: the song's best is reported to its board before the board shows; with a score
    // server, the song's online board shows instead.
    void onMoreDetailsClicked();
    void submitNewBest(std::int64_t bestBefore);
    bool isCountUpFinished() const { return countUpFinished_; }
    const PlaySettlement& settlement() const { return settlement_; }

    PlayControl* play = nullptr;
    PlayLeaving* leaving = nullptr;
    std::shared_ptr<PlaySession> session;
    PlayAnalytics* analytics = nullptr;
    AudioSource* musicSource = nullptr;
    // Where the leaderboard button reports and shows; none: the button does nothing.
    GameServicesClient* games = nullptr;
    // With a score server: the leaderboard button shows the song's online board instead, its rows watched here.
    OnlineSongBoard::ShowBoard showOnlineBoard;
    // Where a new best's replay goes once the results are settled, and the replay of the play just over; none:
    // the boards are the device's only.
    PlaySubmitter* plays = nullptr;
    std::function<std::string()> finishedReplay;
    // Where each song's best play keeps its replay, as `<song id>.replay`, the older best's replaced; empty: none
    // is kept.
    std::filesystem::path bestReplaysFolder;
    // Opens the song's kept best replay to watch; none: the results offer no watch.
    std::function<void()> watchBestReplay;
    // Opens another replay of the song (another player's best, from its online board) to watch.
    std::function<void(std::string replayFile)> watchReplay;
    Node* watchBestButton = nullptr;
    // The winning fanfare (1 or 2) on the menu music player, when there is one.
    std::function<void(int)> playFanfare;
    Song song;
    DialogsLayer layer;
    Node* dialog = nullptr;
    Node* pauseDialog = nullptr;
    Node* failureDialog = nullptr;
    Node* title = nullptr;
    Node* levelScore = nullptr;
    Node* giftPanel = nullptr;
    Node* giftPanel_getPanel = nullptr;
    Node* giftAmount = nullptr;  // the coins the gift holds, on its button
    Node* giftPanel_rewardPanel = nullptr;
    Node* RewardText = nullptr;
    Node* secondLevelDataPanel = nullptr;
    Node* bestOfMe = nullptr;
    Node* moreDetailsButton = nullptr;
    Node* wating = nullptr;  // the leaderboard button's busy look while the services answer
    Node* restBtn = nullptr;
    // The trophy row, left to right, and the pictures of each tier.
    std::array<Node*, 3> trophies{};
    Sprite starPicture;
    Sprite crownPicture;
    Sprite cupPicture;
    Sprite diamondPicture;

private:
    void showResults();
    void present(const PlaySettlement::Result& result);
    void showTrophies(const PlaySettlement::Result& result);
    void reportFinalStep();
    void keepBestReplay(const std::string& replay) const;
    bool offersGift() const { return !song.isWatch && settlement_.hasGift(); }
    bool hasKeptBestReplay() const;
    std::filesystem::path bestReplayFile() const { return BestReplays::fileIn(bestReplaysFolder, song.id); }
    Sequence countUp(std::int32_t score);
    Sequence showSecondDataPanelAfter(double seconds);

    std::unique_ptr<SongLeaderboard> leaderboard_;
    PlaySettlement settlement_;
    bool countUpFinished_ = false;
};

}  // namespace beatfall
