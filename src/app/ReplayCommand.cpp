/*
 * Judges a recorded replay against a level and prints the outcome as one JSON line, and moves
 * replay bytes from and to disk. A judging run loads the replay first, then the level, then the
 * stored configuration. Only a ReplayRefusal is turned into exit code 1 here; other exceptions,
 * such as one for an unreadable file, pass on to the caller.
 */
#include "app/ReplayCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "app/CommandLine.h"
#include "engine/net/PartialFile.h"
#include "game/ConfigData.h"
#include "level/rules/MusicItem.h"
#include "play/rules/ReplayFile.h"
#include "play/rules/ReplayJudge.h"
#include "play/rules/ReplayRefusal.h"
#include "screens/PlayOpening.h"

namespace beatfall {
int ReplayCommand::run(Engine& engine, const CommandLine& line) {
    const std::vector<std::uint8_t> bytes = bytesOf(*line.replayFile);
    const MusicItem level =
        line.level == "tutorial" ? PlayOpening::tutorialLevel(engine) : PlayOpening::levelFromFile(line.level);
    try {
        // The allowance the game plays by: the configuration stored in the data folder.
        const auto amounts = ErrorAllowance::Amounts::of(ConfigData::getLastConfig());
        std::printf("%s\n", ReplayJudge::judge(level.toJson(), bytes, amounts).toJsonLine().c_str());
    } catch (const ReplayRefusal& refusal) {
        std::fprintf(stderr, "beatfall: the replay %s was refused: %s\n", line.replayFile->c_str(), refusal.what());
        return 1;
    }
    return 0;
}

std::vector<std::uint8_t> ReplayCommand::bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file);
    // The stream iterators copy raw bytes without skipping whitespace; an empty file yields an
    // empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ReplayCommand::write(const Replay& replay, const std::string& file) {
    const std::vector<std::uint8_t> bytes = ReplayFile::write(replay);
    PartialFile partial(file);
    std::string failure = partial.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // An empty string means success, so the commit runs only after a complete write and the first
    // failure is the one reported.
    if (failure.empty()) failure = partial.commit();
    if (!failure.empty()) throw std::runtime_error("cannot write the replay " + file + ": " + failure);
}

}  // namespace beatfall
