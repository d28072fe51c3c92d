#pragma once

#include <filesystem>
#include <string>

namespace beatfall::testing {

// What one run of the built game program printed and how it ended.
struct GameRun {
    int status = -1;  // the exit code, or -1 when it did not exit by itself
    std::string out;
    std::string err;
};

// Runs the game program the build made, next to its assets, with these arguments and no sound device; its
// standard error goes to a file in `folder` and is read back.
GameRun runGameProgram(const std::filesystem::path& folder, const std::string& arguments);

}  // namespace beatfall::testing
