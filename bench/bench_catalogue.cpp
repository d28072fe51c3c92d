// The content server's answers as the music list reads them: a category's song list of 500 songs, and the
// category list, through the same checks the game runs (ids, repeats) before a row is shown.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue/rules/ServerAnswers.h"

namespace {

using namespace beatfall;

// 500 songs as the publishing tool writes them: every field, Persian titles, the server's addresses.
std::string songList(int count) {
    std::string list = R"({"Items":[)";
    for (int id = 2; id < count + 2; ++id) {
        if (id > 2) list += ",";
        const std::string n = std::to_string(id);
        list += R"({"coinPrice":)" + std::to_string(id % 3 == 0 ? 60 : 0) + R"(,"id":)" + n +
                R"(,"leaderboardId":"CgkI4ZqH8vYFEAIQ)" + n + R"(","metadataUrl":"https://songs.example.com/api/e/levels/)" +
                n + R"(.txt","minCrown":0,"minCup":)" + std::to_string(id % 7 == 0 ? 2 : 0) +
                R"(,"minDiamond":0,"minScore":0,"minStar":)" + std::to_string(id % 5 == 0 ? 6 : 0) +
                R"(,"msl":45000,"previewUrl":"https://songs.example.com/previews/)" + n +
                R"(.mp3","title":"آهنگ شماره )" + n + R"( - نسخه کامل","viedoNeeded":)" +
                std::to_string(id % 11 == 0 ? 1 : 0) + "}";
    }
    return list + "]}";
}

void BM_ParseSongList500(benchmark::State& state) {
    const std::string body = songList(500);
    for (auto _ : state) {
        std::vector<std::string> dropped;
        std::vector<MusicItemWrapper> songs = ServerAnswers::songs(body, dropped);
        benchmark::DoNotOptimize(songs.data());
        if (songs.size() != 500) state.SkipWithError("not every song was kept");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ParseSongList500)->Unit(benchmark::kMillisecond);

void BM_ParseCategoryList(benchmark::State& state) {
    std::string body = R"({"Items":[)";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) body += ",";
        const std::string n = std::to_string(i);
        body += R"({"id":"cat)" + n + R"(","name":"دسته )" + n + R"(","icon":"https://songs.example.com/images/cat_cat)" +
                n + R"(.jpg","musicList":"https://songs.example.com/api/e/list_cat)" + n + R"(.css"})";
    }
    body += "]}";
    for (auto _ : state) {
        std::vector<std::string> dropped;
        benchmark::DoNotOptimize(ServerAnswers::categories(body, dropped).size());
    }
}
BENCHMARK(BM_ParseCategoryList)->Unit(benchmark::kMicrosecond);

}  // namespace
