/*
 * Turns clicks on the booster toggles into calls on a BoosterChoice and draws what that object
 * then says is offered and chosen. bind makes the choice for a session; until then toggle clicks
 * are ignored and no toggle is drawn as offered. Nodes and callbacks may be left unset, and the
 * code then skips them. During the play the BoosterFlow overrides change the shield and fast-play
 * visuals.
 */
#include "play/BoosterPanelScript.h"

#include <algorithm>
#include <string>

#include "economy/rules/HeartUtils.h"
#include "engine/Node.h"
#include "engine/runtime/Engine.h"
#include "play/rules/PlaySession.h"
#include "shell/rules/PersianDigits.h"

namespace beatfall {
namespace {

constexpr double kErrorEffectSeconds = 0.5;

void show(Node* node, bool shown) {
    if (node != nullptr) node->setActive(shown);
}

// The enum's value is the index into `toggles`, so that array must be filled in BoosterKind's
// order.
std::size_t indexOf(BoosterKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

// The session must not be null, as it is dereferenced at once.
void BoosterPanelScript::bind(std::shared_ptr<PlaySession> session) {
    session_ = std::move(session);
    choice_ = std::make_unique<BoosterChoice>(*session_);
    if (session_->isTutorial()) show(boostersBtnPanel, false);
    showLooks();
}

void BoosterPanelScript::start() {
    // The callback holds `this`, so onDestroy has to cancel the subscription.
    subscription_ = HeartUtils::countsChanged().subscribe([this] { updateBoosterCountsText(); });
    updateBoosterCountsText();
    show(inGameShiledBtn, false);
    show(shieldBoosterEffect, false);
    show(errordBoosterEffect, false);
    showFastPlayVisuals(false);
    // bind draws the toggles as well, so they come out right whichever of the two runs last.
    showLooks();
}

void BoosterPanelScript::update() {
    // Zero or less means that no effect is being timed.
    if (errorEffectLeft_ <= 0) return;
    errorEffectLeft_ -= engine().time().frameTime();
    if (errorEffectLeft_ <= 0) show(errordBoosterEffect, false);
}

void BoosterPanelScript::onToggleClicked(BoosterKind kind) {
    if (choice_ == nullptr) return;
    // Only Chosen and Unchosen go on to the visuals below; the other answers return from inside
    // the switch.
    switch (choice_->toggle(kind)) {
        case BoosterChoice::Toggle::OpenStore:
            if (openBoosterTab) openBoosterTab();
            return;
        case BoosterChoice::Toggle::NotOffered:
        case BoosterChoice::Toggle::Running: return;
        case BoosterChoice::Toggle::Chosen:
        case BoosterChoice::Toggle::Unchosen: break;
    }
    const bool chosen = choice_->isChosen(kind);
    if (kind == BoosterKind::Fast && setFastBooster) setFastBooster(chosen);
    if (kind == BoosterKind::Shield) show(inGameShiledBtn, chosen);
    if (kind == BoosterKind::Error) {
        show(errordBoosterEffect, chosen);
        // The effect is a flash: update hides it after half a second while the booster stays
        // chosen. Unchoosing hides it at once and clears the timer.
        errorEffectLeft_ = chosen ? kErrorEffectSeconds : 0;
    }
    showLooks();
}

void BoosterPanelScript::onInGameShiledClicked() {
    // When the shield is refused nothing changes, so the button stays for another try.
    if (!startShield || !startShield()) return;
    if (choice_ != nullptr) choice_->startEffect(BoosterKind::Shield);
    if (inGameShiledBtn != nullptr) inGameShiledBtn->destroy();
    // Cleared so that a later show call finds null and not a destroyed node.
    inGameShiledBtn = nullptr;
    show(shieldBoosterEffect, true);
}

void BoosterPanelScript::updateBoosterCountsText() {
    for (BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
        Node* count = toggles[indexOf(kind)].count;
        if (count != nullptr && count->label) count->label->text = PersianDigits::of(BoosterChoice::walletCount(kind));
    }
}

bool BoosterPanelScript::isBoosterSelected(BoosterKind kind) { return choice_ != nullptr && choice_->isChosen(kind); }

void BoosterPanelScript::hideBoosterPanel() {
    if (choice_ != nullptr) choice_->takeForPlay();
    show(boostersBtnPanel, false);
}

void BoosterPanelScript::showFastPlayVisuals(bool shown) {
    show(boosterBg, shown);
    show(boosterRing, shown);
}

void BoosterPanelScript::showShieldSeconds(int seconds) {
    if (shieldBoosterTimer != nullptr && shieldBoosterTimer->label) {
        shieldBoosterTimer->label->text = PersianDigits::of(std::max(seconds, 0));
    }
}

void BoosterPanelScript::removeShieldEffect() {
    if (shieldBoosterEffect != nullptr) shieldBoosterEffect->destroy();
    shieldBoosterEffect = nullptr;
    // From here on showShieldSeconds finds no timer and does nothing.
    shieldBoosterTimer = nullptr;
}

void BoosterPanelScript::showLooks() {
    for (BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
        const Toggle& toggle = toggles[indexOf(kind)];
        const bool offered = choice_ != nullptr && choice_->isOffered(kind);
        const bool chosen = offered && choice_->isChosen(kind);
        show(toggle.selected, chosen);
        // A toggle that is not offered shows neither of its two looks; an offered one shows
        // exactly one.
        show(toggle.unSelected, offered && !chosen);
    }
}

}  // namespace beatfall
