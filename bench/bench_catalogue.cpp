// The content server's answers as the music list reads them: a category's song list of 500 songs (with and without
// the files' sizes and SHA-256s), and the category list, through the same checks the game runs (ids, repeats)
// before a row is shown; and the check of a downloaded song before it takes its place: one frame's slice of the
// SHA-256, and the whole check of a sample song's audio (its digest, a decode to its end, its length against the
// level).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/rules/ServerAnswers.h"
#include "catalogue/rules/SongFilesCheck.h"
#include "engine/audio/AudioClip.h"
#include "game/FileDigestReader.h"

namespace {

using namespace beatfall;

// 500 songs as the publishing tool writes them: every field, Persian titles, the server's addresses.
std::string songList(int count, bool withFiles) {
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
                std::to_string(id % 11 == 0 ? 1 : 0);
        if (withFiles) {
            const std::string digest = R"({"size":2076212,"sha256":")" + std::string(64, 'a' + id % 6) + R"("})";
            list += R"(,"files":{"level":)" + digest + R"(,"preview":)" + digest + R"(,"music":)" + digest + "}";
        }
        list += "}";
    }
    return list + "]}";
}

void BM_ParseSongList500(benchmark::State& state) {
    const std::string body = songList(500, state.range(0) != 0);
    for (auto _ : state) {
        std::vector<std::string> dropped;
        std::vector<MusicItemWrapper> songs = ServerAnswers::songs(body, dropped);
        benchmark::DoNotOptimize(songs.data());
        if (songs.size() != 500) state.SkipWithError("not every song was kept");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ParseSongList500)->ArgName("files")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

std::filesystem::path sampleAudio() { return std::filesystem::path(BEATFALL_CATALOGUE_DIR) / "musics" / "3.mp3"; }

// What one frame of a download's check costs: a slice of the file's SHA-256.
void BM_DigestOneSlice(benchmark::State& state) {
    for (auto _ : state) {
        FileDigestReader reader(sampleAudio());
        benchmark::DoNotOptimize(reader.readMore());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileDigestReader::kSliceBytes);
}
BENCHMARK(BM_DigestOneSlice)->Unit(benchmark::kMicrosecond);

// The whole check of a sample song's audio after it came: its digest, a decode to its end, its length against
// a level whose last beat is near its end.
void BM_CheckDownloadedAudio(benchmark::State& state) {
    const MusicItem level{.beatList = {1000, 30000, 60000}, .endTime = 62000, .musicUrl = "musics/3.mp3"};
    for (auto _ : state) {
        const FileDigest digest = FileDigestReader::digestOf(sampleAudio());
        const AudioDecodeResult decoded = AudioClip::decodeMp3File(sampleAudio());
        if (!decoded.ok()) state.SkipWithError(decoded.error.c_str());
        const std::string problem = SongFilesCheck::lengthProblem(level, decoded.clip->lengthSeconds());
        if (!problem.empty()) state.SkipWithError(problem.c_str());
        benchmark::DoNotOptimize(digest.size);
    }
    state.counters["audioBytes"] = static_cast<double>(std::filesystem::file_size(sampleAudio()));
}
BENCHMARK(BM_CheckDownloadedAudio)->Unit(benchmark::kMillisecond);

}  // namespace
