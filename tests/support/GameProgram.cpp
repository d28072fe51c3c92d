/*
 * Runs the game through a shell, taking its output from a pipe and its errors from a file.
 */
#include "support/GameProgram.h"

#include <sys/wait.h>

#include <cstdio>

#include "support/FileText.h"

namespace beatfall::testing {

GameRun runGameProgram(const std::filesystem::path& folder, const std::string& arguments) {
    const std::filesystem::path program = std::filesystem::path(BEATFALL_ASSETS_DIR).parent_path() / "beatfall";
    const std::filesystem::path errFile = folder / "stderr.txt";
    // The paths are quoted to survive spaces, while the arguments are left for the shell to split.
    const std::string command = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + program.string() + "' " +
                                arguments + " 2>'" + errFile.string() + "'";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read only after pclose has waited for the command to end, so the error text is complete.
    run.err = readFile(errFile);
    return run;
}

}  // namespace beatfall::testing
