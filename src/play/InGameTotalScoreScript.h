#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/PlaySessionWatch.h"

namespace beatfall {

class Node;
class PlaySession;

// The running score of a play, shown on the play field. The play session keeps and changes it (its ScoreChanged
// events redraw the label); the pause and results dialogs read it from there.
class InGameTotalScoreScript : public Component, public PlayEventListener {
public:
    void start() override;
    void onDestroy() override;

    // Shows the session's score from now on.
    void watch(std::shared_ptr<PlaySession> session);
    PlaySession& session();

    std::int32_t scoreNum();

    void onPlayEvent(const PlayEvent& event) override;

    Node* scoreText = nullptr;  // bound by the layout
    // How the layout bends the label along an arc (a text effect; the value shown does not depend on it).
    float arcRadius = 0.5F;
    float arcWrapAngleDegrees = 360.0F;
    float arcScaleFactor = 200.0F;

private:
    void showScore();

    PlaySessionWatch watch_{*this};
};

}  // namespace beatfall
