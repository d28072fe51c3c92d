/*
 * Looks a piece up by name: the menu designs are searched first and arranged into a score on
 * request, then the three jingles are compared one by one.
 */
#include "synth/MenuPieces.h"

#include "synth/Arranger.h"
#include "synth/Jingles.h"
#include "synth/MenuIntros.h"
#include "synth/SynthError.h"

namespace beatfall {

std::vector<std::string> MenuPieces::names() {
    std::vector<std::string> names;
    for (const auto& design : MenuIntros::all()) names.push_back(design.name);
    // These names are repeated in score(), so a jingle added here needs a branch there too, or it
    // is listed as known yet refused.
    names.insert(names.end(), {"wining_1", "wining_2", "fast_play"});
    return names;
}

Score MenuPieces::score(std::string_view name) {
    for (const auto& design : MenuIntros::all()) {
        if (design.name == name) return Arranger::arrange(design);
    }
    if (name == "wining_1") return Jingles::winning1();
    if (name == "wining_2") return Jingles::winning2();
    if (name == "fast_play") return Jingles::fastPlay();
    std::string known;
    for (const auto& piece : names()) known += (known.empty() ? "" : ", ") + piece;
    throw SynthError("there is no piece \"" + std::string(name) + "\" (the pieces are " + known + ")");
}

}  // namespace beatfall
