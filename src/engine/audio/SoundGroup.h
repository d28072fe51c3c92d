#pragma once

#include <cstddef>

namespace beatfall {

// What a source plays, for the player's two volume controls: the songs and the menu music, or the game's short
// sounds (a tap on an empty lane, a click track).
enum class SoundGroup { Music, Effects };

inline constexpr std::size_t kSoundGroupCount = 2;

}  // namespace beatfall
