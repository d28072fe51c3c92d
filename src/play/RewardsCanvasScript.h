#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace beatfall {

class Animator;
class AudioSource;
class CameraScript;
class Node;

// The reward ladder of one play: three stars and three crowns on easy, three cups on medium, three diamonds on
// hard. Stars 1 and 2 come at 30% and 60% of the song's position, star 3 and the trophies when steps end. Each
// rung is passed at most once; the play's reward level (0 to 12) is the highest rung passed.
class RewardsCanvasScript : public Component {
public:
    void update() override;

    // Called by the play controller when step oldStep has ended.
    void levelFinished(int oldStep);
    // 1–3 stars, 4–6 crowns, 7–9 cups, 10–12 diamonds; 0 when nothing was passed.
    int getLevelCount() const;

    bool is1StarPassed = false;
    bool is2StarPassed = false;
    bool is3StarPassed = false;
    bool is1CrownPassed = false;
    bool is2CrownPassed = false;
    bool is3CrownPassed = false;
    bool is1CupPassed = false;
    bool is2CupPassed = false;
    bool is3CupPassed = false;
    bool is1SceltonePassed = false;
    bool is2SceltonePassed = false;
    bool is3SceltonePassed = false;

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
    // The play controller: its song player's position passes the star marks. Read each frame, so a player the
    // controller makes after the binding counts too.
    CameraScript* cameraScript = nullptr;
    // A song player bound directly, for a screen without the controller link; the controller's wins.
    const AudioSource* musicSource = nullptr;

private:
    const AudioSource* songPlayer() const;
    void passStarsBySongPosition();
    void passStar(bool& passed, int starNumber, const char* trigger);
    void finishEasyStep(int oldStep);
    // Marks trophy n (1 to 3) of the difficulty passed and shows the row, unless it already was.
    void passTrophy(std::array<bool*, 3> trophies, int trophyNumber);
    void switchTrophyPictures(const Sprite& center, const Sprite& left, const Sprite& right, const Sprite& background);
    void showTrophyRow(int trophyNumber);
    void fire(const char* trigger);
};

}  // namespace beatfall
