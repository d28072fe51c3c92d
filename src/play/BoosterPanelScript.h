#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "game/Notification.h"
#include "play/rules/BoosterChoice.h"
#include "play/rules/BoosterFlow.h"

namespace beatfall {

class Node;
class PlaySession;

// The booster panel before a play: three toggles over the wallet's boosters (fast play only on easy, none in the
// tutorial), their counts, a toggle with none opening the store's boosters tab; at the first press of play the play
// controller takes the chosen ones through BoosterFlow. During the play: the shield's button, its effect and its
// seconds, and fast play's visuals.
class BoosterPanelScript : public Component, public BoosterFlow {
public:
    struct Toggle {
        Node* selected = nullptr;
        Node* unSelected = nullptr;
        Node* count = nullptr;
    };

    void bind(std::shared_ptr<PlaySession> session);
    void start() override;
    void update() override;
    void onDestroy() override { subscription_.cancel(); }

    void onFastBoosterClicked() { onToggleClicked(BoosterKind::Fast); }
    void onShieldBoosterClicked() { onToggleClicked(BoosterKind::Shield); }
    void onErrorBoosterClicked() { onToggleClicked(BoosterKind::Error); }
    void onToggleClicked(BoosterKind kind);
    // The shield's button during the play: ignored while fast play runs.
    void onInGameShiledClicked();
    void updateBoosterCountsText();
    const BoosterChoice* choice() const { return choice_.get(); }

    bool isBoosterSelected(BoosterKind kind) override;
    void spendBooster(BoosterKind kind) override { BoosterChoice::spendFromWallet(kind); }
    void hideBoosterPanel() override;
    void showFastPlayVisuals(bool shown) override;
    void showShieldSeconds(int seconds) override;
    void removeShieldEffect() override;

    Node* boostersBtnPanel = nullptr;
    std::array<Toggle, 3> toggles{};
    Node* inGameShiledBtn = nullptr;
    Node* shieldBoosterEffect = nullptr;
    Node* shieldBoosterTimer = nullptr;
    Node* errordBoosterEffect = nullptr;
    Node* boosterBg = nullptr;
    Node* boosterRing = nullptr;
    // Bound by the layout: the controller's fast-play flag, its shield (false when it refuses), the store.
    std::function<void(bool)> setFastBooster;
    std::function<bool()> startShield;
    std::function<void()> openBoosterTab;

private:
    void showLooks();

    std::shared_ptr<PlaySession> session_;
    std::unique_ptr<BoosterChoice> choice_;
    Notification::Subscription subscription_;
    double errorEffectLeft_ = 0;
};

}  // namespace beatfall
