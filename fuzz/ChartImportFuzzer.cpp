// Charts of other games come from anywhere (a player's download folder): any bytes, read as an osu! beatmap or a
// StepMania song, either are refused with a reason or fold into a level the play can take as it is.
// The first byte picks the format ('o' .osu, 's' .sm, anything else .ssc); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "level/rules/ChartFolding.h"
#include "level/rules/ChartFormats.h"
#include "level/rules/ChartImportError.h"
#include "level/rules/LevelValidator.h"

namespace fuzz = beatfall::fuzz;
using beatfall::ChartFolding;
using beatfall::ChartImportError;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

namespace {

void checkFolded(const ChartFolding::Folded& folded) {
    const auto problems = beatfall::LevelValidator::problemsOf(folded.level);
    // A chart of held notes alone has no beat; that is the one thing the game may still refuse.
    fuzz::check(problems.empty() || (problems.size() == 1 && folded.level.beatList.empty()),
                "a folded chart plays as it is");
    const auto& beats = folded.level.beatList;
    for (std::size_t i = 2; i < beats.size(); ++i) {
        fuzz::check(!(beats[i] == beats[i - 1] && beats[i] == beats[i - 2]), "no moment holds three circles");
    }
    fuzz::check(folded.taps + 2 * folded.doubles == static_cast<int>(beats.size()), "taps and doubles add up");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* name = data[0] == 'o' ? "chart.osu" : data[0] == 's' ? "chart.sm" : "chart.ssc";
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    try {
        for (const auto& chart : beatfall::ChartFormats::read(text, name)) {
            for (std::size_t i = 1; i < chart.notes.size(); ++i) {
                fuzz::check(chart.notes[i - 1].startMs <= chart.notes[i].startMs, "notes come in time order");
            }
            try {
                checkFolded(ChartFolding::fold(chart, 600000));
            } catch (const ChartImportError&) {
                // Nothing within the song: refused with its reason.
            }
        }
    } catch (const ChartImportError& error) {
        fuzz::check(std::string(error.what()).size() > 0, "a refusal says why");
    }
    return 0;
}
