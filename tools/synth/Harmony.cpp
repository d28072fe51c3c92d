#include "synth/Harmony.h"

#include <algorithm>
#include <cmath>

namespace beatfall {
namespace {

// Am F C G Dm Am F E: the last chord (E major) leads back to the first.
constexpr std::array<Harmony::Chord, 8> progression{{
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {48, {55, 60, 64}},
    {43, {55, 59, 62}},
    {50, {57, 62, 65}},
    {45, {57, 60, 64}},
    {41, {57, 60, 65}},
    {40, {56, 59, 64}},
}};

}  // namespace

Harmony::Harmony(std::vector<std::int32_t> changes) : changes_(std::move(changes)) {
    std::sort(changes_.begin(), changes_.end());
}

std::size_t Harmony::sectionAt(std::int32_t milliseconds) const {
    return static_cast<std::size_t>(std::upper_bound(changes_.begin(), changes_.end(), milliseconds) -
                                    changes_.begin());
}

const Harmony::Chord& Harmony::chordOf(std::size_t section) { return progression[section % progression.size()]; }

double Harmony::frequencyOf(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

}  // namespace beatfall
