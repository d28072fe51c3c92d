#pragma once

namespace beatfall {

// What a catalogue entry lets the player do now, decided by UnlockRules in this order of precedence.
enum class AccessState {
    VideoLock,     // to be opened by watching a rewarded video
    CoinLock,      // to be opened with coins
    StarLock,      // waits for more stars over all songs
    CrownLock,     // ... crowns
    CupLock,       // ... cups
    DiamondLock,   // ... diamonds
    Downloading,   // its files are being fetched
    Playable,      // on the device, open
    Downloadable,  // open, not on the device yet
};

}  // namespace beatfall
