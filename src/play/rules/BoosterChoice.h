#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "play/rules/BoosterKind.h"

namespace beatfall {

class PlaySession;

// What the booster panel's choice means for the play. Before the first press of play the player chooses boosters
// from the wallet: fast play only on easy, none in the tutorial; a booster the wallet has none of sends the player
// to the store instead. The first press of play takes each chosen booster from the wallet once; any later press
// (the final prompt's) takes nothing. The error booster moves the session's allowance as it is chosen and put back.
class BoosterChoice {
public:
    // Running: the booster's effect already runs (the shield's button was tapped before the play), so it stays
    // chosen and the press of play pays for it.
    enum class Toggle { Chosen, Unchosen, OpenStore, NotOffered, Running };

    explicit BoosterChoice(PlaySession& session);

    bool isOffered(BoosterKind kind) const;
    bool isChosen(BoosterKind kind) const { return chosen_[index(kind)]; }
    // A tap on a toggle, with the wallet's count of its booster read at the tap.
    Toggle toggle(BoosterKind kind);
    // The chosen booster's effect has started: it can no longer be put back.
    void startEffect(BoosterKind kind);
    // The press of play: the boosters to take from the wallet, in the order fast, shield, error; empty after the
    // first press. The choice is closed from then on.
    std::vector<BoosterKind> takeForPlay();
    bool isTaken() const { return taken_; }
    // Fast play runs from the first press to the end of step 1 when it was chosen.
    bool startsFastPlay() const { return isChosen(BoosterKind::Fast); }

    static std::int32_t walletCount(BoosterKind kind);
    static void spendFromWallet(BoosterKind kind);

private:
    static std::size_t index(BoosterKind kind) { return static_cast<std::size_t>(kind); }

    PlaySession& session_;
    std::array<bool, 3> chosen_{};
    std::array<bool, 3> running_{};
    bool taken_ = false;
};

}  // namespace beatfall
