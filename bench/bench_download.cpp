// A song's download from a real nginx on 127.0.0.1 against the curl program fetching the same three files, in the
// same run and alternately: a level file of a few KB, a 20-second preview and a 160-second song at 256 kbit/s
// (about 5 MB), listed with their sizes and SHA-256s as the publishing tool lists them.
//
// The game's figure is its download of the three files into the cache: from the start of the chain to the end of
// the frame in which its last transfer ended (flushed to the disk), with the game's frames run back to back. `chain_ms` adds the checks that follow
// (the SHA-256s and a decode of the audio to its end). curl's figure is the sum of its own `time_total` for the three
// files, fetched one after the other over one connection as curl does by default; `curl_process_ms` adds the start
// of the program.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue/DownloadHelper.h"
#include "catalogue/NginxServer.h"
#include "catalogue/rules/ContentAddresses.h"
#include "engine/net/WebClient.h"
#include "engine/runtime/Engine.h"
#include "engine/audio/Mp3Encoder.h"
#include "game/FileDigest.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/MusicItem.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"
#include "support/ScreenHarness.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kSongId = 7;
constexpr int kRate = 44100;
constexpr int kSongSeconds = 160;
constexpr int kPreviewSeconds = 20;
constexpr const char* kLevelPath = "api/e/levels/7.txt";
constexpr const char* kPreviewPath = "previews/7.mp3";
constexpr const char* kAudioPath = "musics/7.mp3";

// A chord that moves every second: an MP3 of a realistic size for its length and bit rate.
std::vector<float> chords(int seconds) {
    const auto frames = static_cast<std::size_t>(seconds) * kRate;
    std::vector<float> samples(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double root = 220 * std::pow(2.0, static_cast<double>(static_cast<int>(t) % 12) / 12);
        samples[2 * i] = 0.3F * static_cast<float>(std::sin(2 * std::numbers::pi * root * t));
        samples[2 * i + 1] = 0.3F * static_cast<float>(std::sin(2 * std::numbers::pi * root * 1.5 * t));
    }
    return samples;
}

std::string asText(const std::vector<unsigned char>& bytes) { return {bytes.begin(), bytes.end()}; }

// The catalogue folder nginx serves, and the song list's entry for its song.
struct PublishedSong {
    testing::TempDir root;
    MusicItemWrapper entry;
    std::uint64_t totalBytes = 0;

    PublishedSong() {
        // nginx reads the folder as another user.
        std::filesystem::permissions(root.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
        MusicItem level{.endTime = (kSongSeconds - 2) * 1000, .id = kSongId, .musicUrl = kAudioPath, .title = "song"};
        // 160 beats a minute, to two seconds before the end.
        for (std::int64_t beat = 1000; beat < level.endTime; beat += 375) level.beatList.push_back(beat);
        const std::string levelFile = AndroidCaller::encrypt(level.toJson()) + "\n";
        const std::string preview = asText(Mp3Encoder::encode(chords(kPreviewSeconds), {2, kRate, 128}));
        const std::string audio = asText(Mp3Encoder::encode(chords(kSongSeconds), {2, kRate, 256}));
        publish(kLevelPath, levelFile);
        publish(kPreviewPath, preview);
        publish(kAudioPath, audio);
        entry.id = kSongId;
        entry.title = "song";
        entry.metadataUrl = kLevelPath;
        entry.previewUrl = kPreviewPath;
        entry.files.level = FileDigest::ofBytes(levelFile);
        entry.files.preview = FileDigest::ofBytes(preview);
        entry.files.music = FileDigest::ofBytes(audio);
        totalBytes = levelFile.size() + preview.size() + audio.size();
    }

    void publish(const char* path, const std::string& bytes) {
        std::filesystem::create_directories((root / path).parent_path());
        testing::writeFile(root / path, bytes);
    }
};

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct GameDownload {
    double transferMs = 0;
    double chainMs = 0;
    bool ok = false;
};

// A frame as the game's own loop runs it, without drawing. Not the deterministic backend's step, which waits for the
// background decodes at every frame.
void gameFrame(Engine& engine, Clock::time_point& last) {
    const auto now = Clock::now();
    engine.beginFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    engine.update();
    engine.endFrame();
}

// One chain of the game's download helper, frames back to back.
GameDownload gameDownload(testing::ScreenHarness& harness, DownloadHelper& helper, const MusicItemWrapper& entry) {
    bool finished = false;
    bool succeeded = false;
    const auto success = helper.onDownloadSuccess().subscribe([&](const MusicItemWrapper&) {
        finished = true;
        succeeded = true;
    });
    const auto failure = helper.onDownloadFail().subscribe([&](const MusicItemWrapper&) { finished = true; });
    GameDownload result;
    const auto start = Clock::now();
    if (!helper.startDownloadFullLevelData(entry)) return result;
    const auto giveUp = start + std::chrono::seconds(60);
    auto lastFrame = start;
    while (!finished && Clock::now() < giveUp) {
        const bool transferring = harness.engine().web().activeCount() > 0;
        gameFrame(harness.engine(), lastFrame);
        if (transferring) result.transferMs = millisecondsSince(start);
    }
    result.chainMs = millisecondsSince(start);
    result.ok = succeeded;
    return result;
}

struct CurlDownload {
    double transferMs = 0;
    double processMs = 0;
    bool ok = false;
};

// The curl program fetching the three files into files, one after the other over one connection.
CurlDownload curlDownload(const std::string& base, const std::filesystem::path& folder) {
    std::string command = "curl --silent --show-error --fail --write-out '%{time_total}\\n'";
    for (const char* path : {kLevelPath, kPreviewPath, kAudioPath}) {
        command += " --output '" + (folder / std::filesystem::path(path).filename()).string() + "' '" + base + "/" +
                   path + "'";
    }
    CurlDownload result;
    const auto start = Clock::now();
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) return result;
    double seconds = 0;
    int transfers = 0;
    while (std::fscanf(output, "%lf", &seconds) == 1) {
        result.transferMs += seconds * 1000;
        ++transfers;
    }
    result.ok = ::pclose(output) == 0 && transfers == 3;
    result.processMs = millisecondsSince(start);
    return result;
}

// Each round runs curl, then the game, on the same server; the figures are the rounds' medians.
void BM_SongDownloadAgainstCurl(benchmark::State& state) {
    if (!testing::NginxServer::installed()) return state.SkipWithError("nginx is not installed");
    // The harness first: it installs the native module's key the level file is enciphered with.
    testing::ScreenHarness harness;
    const PublishedSong song;
    const testing::NginxServer server(song.root.path());
    if (!server.problem().empty()) return state.SkipWithError(server.problem().c_str());
    harness.engine().settings().set(ContentAddresses::kSetting, server.base());
    DownloadHelper& helper = DownloadHelper::createIn(harness.engine().screens().persistent());
    harness.runFor(0.05);
    const testing::TempDir curlFolder;

    std::vector<double> game;
    std::vector<double> chain;
    std::vector<double> curl;
    std::vector<double> curlProcess;
    for (auto _ : state) {
        const CurlDownload byCurl = curlDownload(server.base(), curlFolder.path());
        if (!byCurl.ok) return state.SkipWithError("curl failed");
        const GameDownload byGame = gameDownload(harness, helper, song.entry);
        if (!byGame.ok) return state.SkipWithError("the game's download failed");
        state.SetIterationTime(byGame.transferMs / 1000);
        game.push_back(byGame.transferMs);
        chain.push_back(byGame.chainMs);
        curl.push_back(byCurl.transferMs);
        curlProcess.push_back(byCurl.processMs);
    }
    const double megabytes = static_cast<double>(song.totalBytes) / 1e6;
    state.counters["bytes"] = static_cast<double>(song.totalBytes);
    state.counters["game_ms"] = median(game);
    state.counters["chain_ms"] = median(chain);
    state.counters["curl_ms"] = median(curl);
    state.counters["curl_process_ms"] = median(curlProcess);
    state.counters["game_MBps"] = megabytes / (median(game) / 1000);
    state.counters["curl_MBps"] = megabytes / (median(curl) / 1000);
    state.counters["game_per_curl"] = median(curl) / median(game);
}
BENCHMARK(BM_SongDownloadAgainstCurl)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace beatfall
