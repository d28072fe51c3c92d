#pragma once

namespace beatfall {

// The three boosters a player may take into a play.
enum class BoosterKind { Fast, Shield, Error };

}  // namespace beatfall
