// A replay comes from a player's data folder or, on a score server, from anyone. Reading it gives a replay or a
// ReplayRefusal; a replay that was read writes the same bytes again, and judging it on a small level gives an
// outcome or a refusal, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "play/rules/ReplayRefusal.h"

using beatfall::MusicItem;
using beatfall::Replay;
using beatfall::ReplayFile;
using beatfall::ReplayJudge;
using beatfall::ReplayRefusal;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::silenceLog();
    const std::span<const std::uint8_t> bytes(data, size);
    Replay replay;
    try {
        replay = ReplayFile::read(bytes);
    } catch (const ReplayRefusal&) {
        return 0;  // the documented refusal; anything else escaping is a fault
    }
    const std::vector<std::uint8_t> written = ReplayFile::write(replay);
    fuzz::check(ReplayFile::read(written) == replay, "a replay that was read writes a replay that reads back equal");
    // A short level, so that a replay of long silences still judges quickly.
    static const MusicItem level =
        MusicItem::fromJson(R"({"id":12,"beatList":[300,600,600,900],"longBeatList":[400,700],"endTime":1200})");
    try {
        ReplayJudge::judge(level, replay);
    } catch (const ReplayRefusal&) {
    }
    return 0;
}
