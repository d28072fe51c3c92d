/*
 * Builds one shell command line for the game program and runs it in two ways: through a pipe that
 * collects its output until it ends, or as a spawned process that the caller waits for later. Both
 * ways send standard error to the same file name in the given folder, so a later run there
 * overwrites the earlier one's.
 */
#include "support/GameProgram.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

#include "support/FileText.h"

extern char** environ;

namespace beatfall::testing {
namespace {

std::filesystem::path errFileIn(const std::filesystem::path& folder) { return folder / "stderr.txt"; }

// `launcher` comes before the program's name: "exec " lets the program take the shell's process.
std::string shellCommand(const std::filesystem::path& folder, const std::string& arguments,
                         const std::string& launcher = "") {
    const std::filesystem::path program = std::filesystem::path(BEATFALL_ASSETS_DIR).parent_path() / "beatfall";
    return "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + launcher + "'" + program.string() + "' " +
           arguments + " 2>'" + errFileIn(folder).string() + "'";
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

GameRun runGameProgram(const std::filesystem::path& folder, const std::string& arguments) {
    GameRun run;
    FILE* pipe = popen(shellCommand(folder, arguments).c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    // The pipe is drained before pclose, since a program with more output than the pipe holds
    // would block while we waited for it to end.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    run.status = exitCodeOf(pclose(pipe));
    run.err = readFile(errFileIn(folder));
    return run;
}

pid_t startGameProgram(const std::filesystem::path& folder, const std::string& arguments) {
    // The shell gives its process to the program, so the id returned is the program's own.
    std::string text = shellCommand(folder, arguments, "exec ") + " >/dev/null";
    char shell[] = "/bin/sh";
    char flag[] = "-c";
    char* argv[] = {shell, flag, text.data(), nullptr};
    pid_t pid = -1;
    // Success here means only that the shell started; a program it cannot find shows up later as
    // exit code 127 from the wait.
    if (posix_spawn(&pid, shell, nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

int waitForGameProgram(pid_t pid) {
    int status = 0;
    // waitpid also reaps the process, so a second wait for the same id gives -1.
    if (waitpid(pid, &status, 0) != pid) return -1;
    return exitCodeOf(status);
}

}  // namespace beatfall::testing
