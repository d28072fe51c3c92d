#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/PlaySessionWatch.h"

namespace beatfall {

class Animator;
class AudioSource;
class Node;
class PlaySession;

// The reward ladder on the play screen: stars, and the trophy row that shows crowns (easy), cups (medium) or
// diamonds (hard). The play session decides which rung is passed; this shows each grant with its animation, and
// tells the session how far the song has played so that the stars of easy come at 30% and 60%.
class RewardsCanvasScript : public Component, public PlayEventListener {
public:
    void update() override;
    void onDestroy() override;

    // Shows the session's rewards from now on.
    void watch(std::shared_ptr<PlaySession> session);
    PlaySession& session();

    // Step oldStep has ended (the session hands out its rung).
    void levelFinished(int oldStep);
    // 1–3 stars, 4–6 crowns, 7–9 cups, 10–12 diamonds; 0 when nothing was passed.
    int getLevelCount();
    const RewardLadder& ladder();

    void onPlayEvent(const PlayEvent& event) override;

    // Views bound by the layout; each may be absent. A star image is shown when its star is passed.
    std::array<Node*, 3> starImages{};
    // The trophy row: crowns by default, switched to cups (medium) or diamonds (hard) at the end of a step.
    Node* centerCrown = nullptr;
    Node* leftCrown = nullptr;
    Node* rightCrown = nullptr;
    Node* crownBg = nullptr;
    Sprite centerCup;
    Sprite leftCup;
    Sprite rightCup;
    Sprite CupBg;
    Sprite centerDiamond;
    Sprite leftDiamond;
    Sprite rightDiamond;
    Sprite DiamondBg;
    // Triggers "start1StarsAnim", "start2StarsAnim", "start3StarsAnim", "start3CrownsAnim".
    Animator* rewardsAnimator = nullptr;
    // The song player whose position passes the star marks, and the level's end time in ms.
    const AudioSource* musicSource = nullptr;
    std::int32_t endTime = 0;

private:
    void passStarsBySongPosition();
    void showStar(int starNumber);
    void switchTrophyPictures(const Sprite& center, const Sprite& left, const Sprite& right, const Sprite& background);
    void showTrophyRow(int trophyNumber);
    void fire(const char* trigger);

    PlaySessionWatch watch_{*this};
};

}  // namespace beatfall
