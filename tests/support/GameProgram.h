#pragma once

#include <sys/types.h>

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

// Starts the game program as runGameProgram does, without waiting, its standard output dropped; the process id
// (-1 when it could not start), for the caller to end it and to wait for it.
pid_t startGameProgram(const std::filesystem::path& folder, const std::string& arguments);
// Waits for a program so started to end: its exit code, or -1 when a signal ended it.
int waitForGameProgram(pid_t pid);

}  // namespace beatfall::testing
