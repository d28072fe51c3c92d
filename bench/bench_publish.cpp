#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Settings.h"
#include "publish/CataloguePublisher.h"

namespace beatfall {
namespace {

// Publishing the build's sample catalogue (twelve songs: decode, lint, encipher, cut and encode the previews,
// copy the audio and covers) on 1, 2 (a small CI machine) or every core (0), into a fresh folder and then over the
// catalogue published before.
void PublishSampleCatalogue(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "beatfall-bench-XXXXXX").string();
    const std::filesystem::path out = mkdtemp(pattern.data());
    const std::string key =
        Settings::load(std::filesystem::path(BEATFALL_ASSETS_DIR) / "settings.json").required("levelCipherKey");
    std::size_t songs = 0;
    for (auto _ : state) {
        const auto report = CataloguePublisher::publish({BEATFALL_SAMPLE_SONGS_DIR, out / "catalogue", key,
                                                              static_cast<unsigned>(state.range(0))});
        songs = report.songs.size();
    }
    state.counters["songs"] = static_cast<double>(songs);
    std::filesystem::remove_all(out);
}
BENCHMARK(PublishSampleCatalogue)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace beatfall
