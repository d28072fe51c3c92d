#include "screens/WalletBarView.h"

#include <functional>
#include <string_view>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "game/GameShapes.h"
#include "play/WalletBarScript.h"
#include "screens/ViewKit.h"

namespace beatfall {
namespace {

// The hearts' pill swells for a moment when a heart goes.
Animator heartsGoDown() {
    Animator animator;
    AnimationClip clip{"start", {}, false};
    clip.curves.push_back({AnimatedProperty::Scale, {{0, 1}, {0.15F, 1.2F}, {0.4F, 1}}});
    animator.addClip(std::move(clip));
    return animator;
}

}  // namespace

WalletBarScript& WalletBarView::build(Node& canvas) {
    Node& bar = canvas.addChild("walletBar");
    bar.anchor = {0.5F, 1};
    bar.order = 210;  // over the dialogs' shade
    auto& script = bar.addComponent<WalletBarScript>();
    auto pill = [&bar](const char* name, float x, std::string_view outline, Color color,
                       std::function<void()> onClick) {
        Node& back = ViewKit::addShape(bar, name, Shape::RoundedRect, {x, -110}, {300, 100}, ViewKit::kDialog);
        back.sprite->cornerRadius = 50;
        // The whole pill is the "+" button, and so is the "+" that stands out over its end; the keyboard reaches the
        // store by the screen's own button.
        back.button = Button{.size = {300, 100}, .onClick = onClick, .focusable = false};
        Node& plus = ViewKit::addShape(back, "Plus", Shape::Circle, {-150, 0}, {64, 64}, ViewKit::kGoColor);
        plus.button = Button{.size = {64, 64}, .onClick = std::move(onClick), .focusable = false};
        ViewKit::addIcon(plus, "Icon", GameShapes::kPlus, {0, 0}, {36, 36}, Color::white());
        ViewKit::addIcon(back, "Icon", outline, {95, 0}, {64, 64}, color);
        return &ViewKit::addLabel(back, "Count", {-30, 0}, 56, Color::white());
    };
    script.heartCountText = pill("Hearts", 220, GameShapes::kHeart, ViewKit::kHeartColor, [&script] {
        if (script.onHeartCountClick) script.onHeartCountClick();
    });
    Node& hearts = *script.heartCountText->parent();
    hearts.animator = heartsGoDown();
    script.heartCountPanelAnimator = &*hearts.animator;
    // Just below the hearts, clear of what the screen puts under the bar (the home page's score card).
    Node& timer = ViewKit::addLabel(bar, "HeartTimer", {220, -176}, 34, ViewKit::kHeartColor);
    timer.setActive(false);
    script.heartTimerText = &timer;
    // The hearts the countdown will bring, beside it.
    Node& batch = ViewKit::addLabel(bar, "numberOfHeartAfterOneHourText", {340, -176}, 34, ViewKit::kHeartColor);
    batch.setActive(false);
    script.numberOfHeartAfterOneHourText = &batch;
    script.coinCountText = pill("Coins", -220, GameShapes::kCoin, ViewKit::kGold, [&script] {
        if (script.onCoinsCountClick) script.onCoinsCountClick();
    });
    return script;
}

}  // namespace beatfall
