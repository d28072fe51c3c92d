#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "play/DialogsLayer.h"
#include "play/rules/PauseFlow.h"

namespace beatfall {

class Node;
class PlayControl;
class PlayLeaving;
class PlaySession;

// The pause dialog: the play's score and the song's best, and the ways on: resume, restart for a heart, home.
class PauseDialogScript : public Component, public PauseFlow {
public:
    bool isPauseDialogShown() override;
    void onPauseRequested() override;
    void hidePauseDialog() override;

    void onResumeClick();
    void onRestartClickInPause();
    void onHomeClick();

    PlayControl* play = nullptr;
    PlayLeaving* leaving = nullptr;
    std::shared_ptr<PlaySession> session;
    std::int32_t songId = 0;
    std::int64_t msl = 0;
    DialogsLayer layer;
    Node* pauseDialog = nullptr;
    Node* pauseCurrentScore = nullptr;
    Node* pauseMyBestScore = nullptr;
};

}  // namespace beatfall
