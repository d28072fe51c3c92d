#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "economy/rules/PlaySettlement.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "play/DialogsLayer.h"
#include "play/rules/EndOfPlayFlow.h"

namespace beatfall {

class AudioSource;
class Node;
class PlayAnalytics;
class PlayControl;
class PlayLeaving;
class PlaySession;

// The results dialog that closes a play: settles it once (PlaySettlement), shows the trophies of the reward level,
// counts the score up, then offers the coin gift and the song's best.
class EndDialogScript : public Component, public EndOfPlayFlow {
public:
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
    };

    void onEndGame() override;
    bool isEndDialogShown() override;
    void loadMenu() override;

    void onGetRewardClick();
    void showSecondDataPanel();
    void onRestartClickInEnd();
    bool isCountUpFinished() const { return countUpFinished_; }
    const PlaySettlement& settlement() const { return settlement_; }

    PlayControl* play = nullptr;
    PlayLeaving* leaving = nullptr;
    std::shared_ptr<PlaySession> session;
    PlayAnalytics* analytics = nullptr;
    AudioSource* musicSource = nullptr;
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
    Sequence countUp(std::int32_t score);
    Sequence showSecondDataPanelAfter(double seconds);

    PlaySettlement settlement_;
    bool countUpFinished_ = false;
};

}  // namespace beatfall
