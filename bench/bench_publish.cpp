#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "publish/CataloguePublisher.h"

extern char** environ;

namespace beatfall {
namespace {

namespace fs = std::filesystem;

fs::path freshTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "beatfall-bench-XXXXXX").string();
    return mkdtemp(pattern.data());
}

// Publishing the build's sample catalogue (twelve songs: decode, lint, encipher, cut and encode the previews,
// copy the audio and covers) on 1, 2 (a small CI machine) or every core (0), into a fresh folder and then over the
// catalogue published before.
void PublishSampleCatalogue(benchmark::State& state) {
    const fs::path out = freshTempFolder();
    const std::string key =
        Settings::load(fs::path(BEATFALL_ASSETS_DIR) / "settings.json").required("levelCipherKey");
    std::size_t songs = 0;
    for (auto _ : state) {
        const auto report = CataloguePublisher::publish({BEATFALL_SAMPLE_SONGS_DIR, out / "catalogue", key,
                                                              static_cast<unsigned>(state.range(0))});
        songs = report.songs.size();
    }
    state.counters["songs"] = static_cast<double>(songs);
    fs::remove_all(out);
}
BENCHMARK(PublishSampleCatalogue)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A songs folder of `count` songs made of the sample songs over again under new ids: their audio, charts and covers
// linked rather than copied, as the songs' own bytes do not change what publishing holds in memory.
void writeSongsFolder(const fs::path& folder, int count) {
    const fs::path samples = BEATFALL_SAMPLE_SONGS_DIR;
    fs::create_directories(folder);
    std::vector<fs::path> songs;
    for (const auto& entry : fs::directory_iterator(samples)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory()) {
            fs::copy_file(entry.path(), folder / name);
        } else if (name.starts_with('_')) {
            fs::copy(entry.path(), folder / name, fs::copy_options::recursive);
        } else {
            songs.push_back(entry.path());
        }
    }
    std::sort(songs.begin(), songs.end());
    for (int i = 0; i < count; ++i) {
        const fs::path& sample = songs[static_cast<std::size_t>(i) % songs.size()];
        const fs::path song = folder / ("song_" + std::to_string(i));
        fs::create_directory(song);
        for (const auto& file : fs::directory_iterator(sample)) {
            const fs::path name = file.path().filename();
            if (name == "song.json" || name == "chart.json") {
                // Both name the song's id.
                std::ifstream in(file.path());
                nlohmann::json object = nlohmann::json::parse(in);
                object["id"] = 1000 + i;
                std::ofstream(song / name) << object.dump(2);
            } else {
                fs::create_hard_link(file.path(), song / name);
            }
        }
    }
}

// The peak resident memory, in bytes, of beatfall-publish publishing `songs` into `out`.
double peakBytesOfPublishing(const fs::path& songs, const fs::path& out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string program = BEATFALL_PUBLISH_PROGRAM;
    const std::string songsArgument = songs.string();
    const std::string outArgument = out.string();
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>(songsArgument.c_str()),
                         const_cast<char*>(outArgument.c_str()), nullptr};
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + program);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " did not publish");
    return static_cast<double>(usage.ru_maxrss) * 1024.0;  // ru_maxrss is in KiB
}

// The publisher's peak memory over songs folders of 12, 40 and 500 songs, on every core: it holds one song's
// decoded audio a core, not every song's, so the peak stays where it is however many songs there are.
void PublisherPeakMemory(benchmark::State& state) {
    const fs::path folder = freshTempFolder();
    const int count = static_cast<int>(state.range(0));
    writeSongsFolder(folder / "songs", count);
    double peak = 0;
    for (auto _ : state) {
        fs::remove_all(folder / "catalogue");
        try {
            peak = peakBytesOfPublishing(folder / "songs", folder / "catalogue");
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.counters["songs"] = count;
    state.counters["peakMB"] = peak / 1e6;
    state.counters["peakMBPerSong"] = peak / 1e6 / count;
    fs::remove_all(folder);
}
BENCHMARK(PublisherPeakMemory)->Arg(12)->Arg(40)->Arg(500)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace beatfall
