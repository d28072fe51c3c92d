/*
 * Holds which boosters are chosen, which already run and whether the choice is closed. Taps go
 * through toggle until takeForPlay closes it and returns the list. That list spends nothing by
 * itself: the wallet is lowered by spendFromWallet, one booster a call.
 */
#include "play/rules/BoosterChoice.h"

#include "economy/rules/HeartUtils.h"
#include "play/rules/PlaySession.h"

namespace beatfall {

BoosterChoice::BoosterChoice(PlaySession& session) : session_(session) {}

bool BoosterChoice::isOffered(BoosterKind kind) const {
    if (session_.isTutorial()) return false;
    return kind != BoosterKind::Fast || session_.difficulty().isEasy();
}

BoosterChoice::Toggle BoosterChoice::toggle(BoosterKind kind) {
    // A choice already closed by the press of play answers NotOffered too, so late taps cannot
    // alter what was taken.
    if (!isOffered(kind) || taken_) return Toggle::NotOffered;
    // Tested before the wallet, so a running booster stays chosen even if its count has dropped to
    // 0.
    if (running_[index(kind)]) return Toggle::Running;
    if (walletCount(kind) <= 0) return Toggle::OpenStore;
    bool& chosen = chosen_[index(kind)];
    chosen = !chosen;
    if (kind == BoosterKind::Error) session_.chooseErrorBooster(chosen);
    return chosen ? Toggle::Chosen : Toggle::Unchosen;
}

void BoosterChoice::startEffect(BoosterKind kind) {
    if (isChosen(kind)) running_[index(kind)] = true;
}

std::vector<BoosterKind> BoosterChoice::takeForPlay() {
    if (taken_) return {};
    // Closed even when nothing was chosen, so a later press returns an empty list either way.
    taken_ = true;
    std::vector<BoosterKind> taken;
    for (BoosterKind kind : {BoosterKind::Fast, BoosterKind::Shield, BoosterKind::Error}) {
        if (isChosen(kind)) taken.push_back(kind);
    }
    return taken;
}

std::int32_t BoosterChoice::walletCount(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::Fast: return HeartUtils::getFastBoosterCount();
        case BoosterKind::Shield: return HeartUtils::getShieldBoosterCount();
        case BoosterKind::Error: return HeartUtils::getErrorBoosterCount();
    }
    // Reached only by a value outside the three kinds, which toggle would treat as an empty stock.
    return 0;
}

void BoosterChoice::spendFromWallet(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::Fast: HeartUtils::decreaseFastBoosterCount(); break;
        case BoosterKind::Shield: HeartUtils::decreaseShieldBoosterCount(); break;
        case BoosterKind::Error: HeartUtils::decreaseErrorBoosterCount(); break;
    }
}

}  // namespace beatfall
