#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "engine/Vec2.h"
#include "shell/rules/AdRequestOwner.h"
#include "shell/rules/FortuneWheel.h"

namespace beatfall {

class Node;

// The fortune wheel's view over FortuneWheel: the turning wheel with its twelve sectors, the spin button, the reward
// counted up, the video offer for a second spin and the come-back-tomorrow note. Hidden, closed by the back key or
// left with its screen while it spins, it grants what the spin owes at once.
class FortuneWheelManager : public Component {
public:
    // A piece that turns with the wheel: placed `radius` from the wheel's centre at `angle` degrees ahead of the
    // pointer (counter-clockwise), itself turned by that angle plus `turn`.
    struct Turning {
        Node* node = nullptr;
        float angle = 0;
        float radius = 0;
        float turn = 0;
    };

    void start() override;
    void update() override;
    // Hidden or gone with its screen (its views may be gone already): what is owed is granted, and the views are
    // set again when it shows.
    void onDisable() override { grantOwed(); }
    void onDestroy() override { grantOwed(); }

    // Opens the wheel when a free spin is due; returns whether it opened.
    bool showIfNeeded();
    void show();
    void hide();
    void TurnWheel();
    void showAd();
    float getRemainingTimeInSecond() const;
    bool isShown() const;
    const FortuneWheel* wheel() const { return wheel_.get(); }

    Node* rootView = nullptr;
    Node* Circle = nullptr;
    std::vector<Turning> turning;
    Node* TurnButton = nullptr;
    Node* TurnButtonTitle = nullptr;
    Node* adButton = nullptr;
    Node* adTitle = nullptr;
    Node* tomarrowText = nullptr;
    Node* finalHeart = nullptr;
    Node* finalHeartIcon = nullptr;
    Node* finalHeartText = nullptr;
    Sprite coin;
    Sprite heart;
    std::string fortuneWheelPlacement;
    // The main page re-reads its wheel countdown after a spin.
    std::function<void()> checkWheelTimer;

    static constexpr const char* kAdTitle = "یک ویدئو ببین و دوباره امتحان کن";
    static constexpr const char* kAdLoading = "در حال بارگذاری...";

private:
    void ensureWheel();
    void finishNow();
    void grantOwed() {
        if (wheel_ != nullptr) wheel_->finishNow();
    }
    void mirror();
    void restoreAdButton(const char* title);
    void setButtonLook(Node* button, bool enabled);

    std::unique_ptr<FortuneWheel> wheel_;
    bool adLoading_ = false;
    FortuneWheel::Layout shownLayout_ = FortuneWheel::Layout::TurnButton;
    AdRequestOwner adOwner_;
};

}  // namespace beatfall
