#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "play/rules/Replay.h"

namespace beatfall {

// The replay file, version 1 (docs/REPLAY_FORMAT.md): a header of the play's settings, the events as varint time
// deltas with a kind-and-lane byte (3 bytes an event in a dense play), and a CRC-32 of all before it.
class ReplayFile {
public:
    static constexpr std::uint16_t kVersion = 1;

    static std::vector<std::uint8_t> write(const Replay& replay);
    // The replay in `bytes`; throws ReplayRefusal when they are not a whole, undamaged replay of a version this
    // game reads, or when its events run backwards or past its audio.
    static Replay read(std::span<const std::uint8_t> bytes);
    // SHA-256 of a level's deciphered JSON: what a replay names its level by.
    static Replay::LevelHash hashOfLevel(std::string_view levelJson);
};

}  // namespace beatfall
