// The game program's memory at its first window frame: `beatfall --screenshot` of the first frame in a fresh data
// folder, its peak resident memory (the kernel's count at exit) reported with a breakdown sampled from its memory
// map while it runs: the graphics driver's libraries (Mesa's, with LLVM for its software rasteriser), the game's
// own allocations (heap and anonymous maps: fonts, glyph atlases, textures, decoded audio) and the rest of the
// mapped files. Run under `xvfb-run -s "-screen 0 1920x1200x24"` for a real window; without a display the program
// draws offscreen. One benchmark per SDL render driver.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace beatfall {
namespace {

namespace fs = std::filesystem;

struct MemoryShares {
    double driverBytes = 0;
    double allocatedBytes = 0;
    double filesBytes = 0;
};

bool isDriverLibrary(const std::string& path) {
    return path.find("/dri/") != std::string::npos || path.find("libLLVM") != std::string::npos ||
           path.find("libGL") != std::string::npos || path.find("libEGL") != std::string::npos ||
           path.find("libgallium") != std::string::npos || path.find("libvulkan") != std::string::npos;
}

// The resident bytes of a running process by who maps them; all zero once it is gone.
MemoryShares sharesOf(pid_t pid) {
    MemoryShares shares;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    std::string mapped;
    while (std::getline(smaps, line)) {
        if (line.rfind("Rss:", 0) == 0) {
            const double bytes = std::stod(line.substr(4)) * 1024.0;
            if (mapped.empty() || mapped == "[heap]" || mapped.rfind("[anon", 0) == 0) {
                shares.allocatedBytes += bytes;
            } else if (isDriverLibrary(mapped)) {
                shares.driverBytes += bytes;
            } else {
                shares.filesBytes += bytes;
            }
            continue;
        }
        // A map's first line: its address range, then five fields and what it maps, if anything.
        const auto dash = line.find('-');
        if (dash == std::string::npos || dash == 0 || line.find(':') < dash) continue;
        std::size_t field = 0;
        std::size_t at = 0;
        while (field < 5 && (at = line.find(' ', at)) != std::string::npos) {
            at = line.find_first_not_of(' ', at);
            ++field;
        }
        mapped = at == std::string::npos ? std::string() : line.substr(at);
    }
    return shares;
}

void BM_FirstWindowFrameMemory(benchmark::State& state, const char* driver) {
    const char* display = std::getenv("DISPLAY");
    const bool windowed = display != nullptr && *display != '\0';
    const fs::path folder = fs::temp_directory_path() / ("beatfall-bench-memory-" + std::to_string(getpid()));
    double peakBytes = 0;
    MemoryShares largest;
    for (auto _ : state) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        const std::string program = BEATFALL_PROGRAM;
        const std::string dataDir = (folder / "data").string();
        const std::string shot = (folder / "first.png").string();
        std::vector<std::string> arguments = {program, "--data-dir", dataDir, "--screenshot", shot, "--at", "0.016"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> settings = {std::string("SDL_RENDER_DRIVER=") + driver, "SDL_AUDIODRIVER=dummy"};
        if (!windowed) settings.emplace_back("SDL_VIDEODRIVER=offscreen");
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string text = *variable;
            if (text.rfind("SDL_RENDER_DRIVER=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
                settings.push_back(text);
            }
        }
        std::vector<char*> envp;
        for (std::string& setting : settings) envp.push_back(setting.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            state.SkipWithError("cannot start the game program");
            break;
        }
        int status = 0;
        rusage usage{};
        // Sampled until it exits: the last whole sample is the closest to the first frame.
        while (wait4(child, &status, WNOHANG, &usage) == 0) {
            const MemoryShares sample = sharesOf(child);
            const double total = sample.driverBytes + sample.allocatedBytes + sample.filesBytes;
            if (total > largest.driverBytes + largest.allocatedBytes + largest.filesBytes) largest = sample;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game program did not draw its first frame");
            break;
        }
        peakBytes = std::max(peakBytes, static_cast<double>(usage.ru_maxrss) * 1024.0);
    }
    fs::remove_all(folder);
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["peakRssMiB"] = peakBytes / kMiB;
    state.counters["driverMiB"] = largest.driverBytes / kMiB;
    state.counters["allocatedMiB"] = largest.allocatedBytes / kMiB;
    state.counters["otherFilesMiB"] = largest.filesBytes / kMiB;
    state.SetLabel(std::string(driver) + (windowed ? " in a window" : " offscreen"));
}

BENCHMARK_CAPTURE(BM_FirstWindowFrameMemory, software, "software")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstWindowFrameMemory, opengl, "opengl")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstWindowFrameMemory, opengles2, "opengles2")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
