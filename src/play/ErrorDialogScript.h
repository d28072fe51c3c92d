#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "play/DialogsLayer.h"
#include "play/rules/FailureFlow.h"
#include "play/rules/PlayEvent.h"
#include "play/rules/PlaySessionWatch.h"

namespace beatfall {

class EndOfPlayFlow;
class Node;
class PlayAnalytics;
class PlayControl;
class PlaySession;
class RewardedVideoOffer;

// The failure dialog: why the play failed, and the ways on that the failure's price allows (FailureOffer):
// coins, now and then a video at the first failure, or the end of the game. Its message names the allowance in
// force: it is written again whenever the allowance changes (a step, the error booster, a resume).
class ErrorDialogScript : public Component, public FailureFlow, public PlayEventListener {
public:
    void onDestroy() override;
    // The session whose failures this dialog shows; its allowance is followed from now on.
    void watch(std::shared_ptr<PlaySession> session);
    void onPlayEvent(const PlayEvent& event) override;
    void setFailureText(const std::string& text) override;
    void showFailure(float delay, std::int32_t resumePrice) override { show(delay, resumePrice); }
    void show(float delayShowingButtonSeconf, std::int32_t numOfFailResumeHeart);
    bool isShown() const;

    void onResumeInErrorClick();
    void onResumeWithVideoClicked();
    void onEndGameClick();

    PlayControl* play = nullptr;
    EndOfPlayFlow* endOfPlay = nullptr;
    RewardedVideoOffer* videos = nullptr;
    // Too few coins for the resume: the store at its coins tab, over this dialog.
    std::function<void()> openCoinsTab;
    PlayAnalytics* analytics = nullptr;
    std::string resumeAfterFailurePlacement;
    DialogsLayer layer;
    Node* dialog = nullptr;
    Node* textOfErrorDialog = nullptr;
    Node* bottunPanel = nullptr;
    Node* errorHeartCountText = nullptr;
    Node* resumeButtonpanel = nullptr;
    Node* videoResumeButtonpanel = nullptr;
    Node* textOfErrorDialogVideoBtn = nullptr;
    Node* loadingOfErrorDialogVideoBtn = nullptr;
    Node* endGameButton = nullptr;

private:
    Sequence showButtonsAfter(double seconds);
    void showVideoBusy(bool busy);
    void resumeInError();
    void reportCoinResume(std::int32_t price);

    std::int32_t price_ = 0;
    PlaySessionWatch watch_{*this};
};

}  // namespace beatfall
