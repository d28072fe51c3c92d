#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/rules/Replay.h"

namespace beatfall {

class Engine;
struct CommandLine;

// `beatfall replay FILE [--level ...]`: the replay judged again on the play's rules alone, its outcome printed as
// autoplay's line; and the replay file `autoplay --record FILE` writes.
class ReplayCommand {
public:
    // Exit 0 with the outcome on standard output; 1 with the refusal's reason on stderr.
    static int run(Engine& engine, const CommandLine& line);
    // Written beside the file and renamed over it; throws std::runtime_error when it cannot be written.
    static void write(const Replay& replay, const std::string& file);
    // The bytes of a replay file; throws std::runtime_error when it cannot be read.
    static std::vector<std::uint8_t> bytesOf(const std::string& file);
};

}  // namespace beatfall
