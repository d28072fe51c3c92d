#include <aubio/aubio.h>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "common/LoudnessMeter.h"
#include "common/SongMaster.h"
#include "common/SpectralBalance.h"
#include "engine/audio/AudioClip.h"
#include "level/rules/Difficulty.h"
#include "level/rules/MusicItem.h"
#include "samples/ChartCensus.h"
#include "samples/SampleSongs.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

// The build's sample songs (as beatfall-samples composed them, before publishing), measured as a player meets them:
// how closely each chart's circles fall on the sounds aubio hears in the MP3, how many circles a second each
// difficulty asks at step 1, how loud and how bright each song is. Each benchmark reports its song's figures as
// counters; the time is that of the analysis.
const fs::path songsDir = BEATFALL_SAMPLE_SONGS_DIR;
// Freely licensed game music from Debian (planetblupi-music-ogg), the reference for the songs' spectral balance.
const fs::path referenceDir = "/usr/share/planetblupi/music";

constexpr unsigned onsetWindow = 512;
// A hop of 64 frames places each onset within 1.5 ms.
constexpr unsigned onsetHop = 64;

std::vector<double> onsetsOf(const std::vector<float>& samples, int channelCount, int sampleRate) {
    std::unique_ptr<aubio_onset_t, decltype(&del_aubio_onset)> onset(
        new_aubio_onset("hfc", onsetWindow, onsetHop, static_cast<uint_t>(sampleRate)), &del_aubio_onset);
    std::unique_ptr<fvec_t, decltype(&del_fvec)> input(new_fvec(onsetHop), &del_fvec);
    std::unique_ptr<fvec_t, decltype(&del_fvec)> output(new_fvec(1), &del_fvec);
    aubio_onset_set_minioi_ms(onset.get(), 30);
    std::vector<double> onsets;
    const auto channels = static_cast<std::size_t>(channelCount);
    const std::size_t frames = samples.size() / channels;
    for (std::size_t first = 0; first + onsetHop <= frames; first += onsetHop) {
        for (std::size_t i = 0; i < onsetHop; ++i) {
            float mono = 0;
            for (std::size_t c = 0; c < channels; ++c) mono += samples[(first + i) * channels + c];
            input->data[i] = mono / static_cast<float>(channels);
        }
        aubio_onset_do(onset.get(), input.get(), output.get());
        if (output->data[0] > 0) onsets.push_back(aubio_onset_get_last_ms(onset.get()));
    }
    return onsets;
}

std::vector<double> onsetsOf(const AudioClip& clip) {
    return onsetsOf(clip.samples(), clip.channels(), clip.sampleRate());
}

// Each moment's offset in ms to the onset nearest to it (positive: the onset is heard later).
std::vector<double> offsetsFrom(const std::vector<std::int32_t>& moments, const std::vector<double>& onsets) {
    std::vector<double> offsets;
    for (const auto moment : moments) {
        const auto next = std::lower_bound(onsets.begin(), onsets.end(), static_cast<double>(moment));
        double nearest = 1e9;
        if (next != onsets.end()) nearest = *next - moment;
        if (next != onsets.begin() && moment - *std::prev(next) < std::abs(nearest)) nearest = *std::prev(next) - moment;
        offsets.push_back(nearest);
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

std::vector<std::int32_t> circleMoments(const MusicItem& level) {
    std::vector<std::int32_t> moments = level.beatList;
    for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
        for (std::size_t i = 0; i < holds->size(); i += 2) moments.push_back((*holds)[i]);
    }
    return moments;
}

// aubio reports an onset a few milliseconds after the sound starts, by its window and its peak picking. Its lag is
// measured on sharp strikes at known moments (a decaying 2 kHz tone every 300 ms) and taken off the songs' offsets.
double detectorLagMs() {
    constexpr int rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(rate) * 20, 0.0f);
    std::vector<std::int32_t> moments;
    for (std::int32_t moment = 500; moment < 19500; moment += 300) {
        moments.push_back(moment);
        const auto first = static_cast<std::size_t>(moment) * rate / 1000;
        for (std::size_t n = 0; n < 4000 && first + n < samples.size(); ++n) {
            const double t = static_cast<double>(n) / rate;
            samples[first + n] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 2000 * t) * std::exp(-t * 40));
        }
    }
    const auto offsets = offsetsFrom(moments, onsetsOf(samples, 1, rate));
    return offsets[offsets.size() / 2];
}

double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())))];
}

MusicItem chartOf(const fs::path& folder) {
    std::ifstream in(folder / "chart.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return MusicItem::fromJson(text.str());
}

struct Rhythm {
    double doubleBeats = 0;
    double oneBeatGapPercent = 0;  // of the gaps between successive moments, those of exactly one beat
    double longestStream = 0;      // the most circles in a row closer than 0.55 beat
};

// The chart's rhythm in beats of the song's own tempo, read off the chart's moments.
Rhythm rhythmOf(const MusicItem& level, double beatsPerMinute) {
    const double beatMs = 60000.0 / beatsPerMinute;
    Rhythm rhythm;
    std::vector<std::int32_t> moments;
    for (std::size_t i = 0; i < level.beatList.size(); ++i) {
        if (i > 0 && level.beatList[i] == level.beatList[i - 1]) {
            ++rhythm.doubleBeats;
        } else {
            moments.push_back(level.beatList[i]);
        }
    }
    double oneBeat = 0;
    double run = 1;
    for (std::size_t i = 1; i < moments.size(); ++i) {
        const double gap = (moments[i] - moments[i - 1]) / beatMs;
        if (std::abs(gap - 1) < 0.02) ++oneBeat;
        run = gap < 0.55 ? run + 1 : 1;
        rhythm.longestStream = std::max(rhythm.longestStream, run);
    }
    rhythm.oneBeatGapPercent = moments.size() > 1 ? 100 * oneBeat / static_cast<double>(moments.size() - 1) : 0;
    return rhythm;
}

void SampleSong(benchmark::State& state, int id) {
    const fs::path folder = songsDir / ("song_" + std::to_string(id));
    const MusicItem level = chartOf(folder);
    const auto decoded = AudioClip::decodeMp3File(folder / "music.mp3");
    if (!decoded.ok()) {
        state.SkipWithError(decoded.error.c_str());
        return;
    }
    const AudioClip& clip = *decoded.clip;
    static const double lag = detectorLagMs();
    std::vector<double> distances;
    LoudnessMeter::Reading loudness;
    for (auto _ : state) {
        distances.clear();
        for (const double offset : offsetsFrom(circleMoments(level), onsetsOf(clip))) {
            distances.push_back(std::abs(offset - lag));
        }
        std::sort(distances.begin(), distances.end());
        loudness = LoudnessMeter::measure(clip.samples(), clip.channels(), clip.sampleRate());
    }
    const double seconds = clip.lengthSeconds();
    state.counters["detector_lag_ms"] = lag;
    state.counters["align_median_ms"] = percentile(distances, 0.5);
    state.counters["align_p95_ms"] = percentile(distances, 0.95);
    state.counters["within_5ms_pct"] =
        100.0 * static_cast<double>(std::count_if(distances.begin(), distances.end(), [](double d) { return d <= 5; })) /
        static_cast<double>(std::max<std::size_t>(distances.size(), 1));
    const Rhythm rhythm = rhythmOf(level, SampleSongs::song(id).design.beatsPerMinute);
    state.counters["double_beats"] = rhythm.doubleBeats;
    state.counters["one_beat_gaps_pct"] = rhythm.oneBeatGapPercent;
    state.counters["longest_stream"] = rhythm.longestStream;
    state.counters["easy_cps"] = ChartCensus::circlesPerSecond(level, Difficulty::easy(), seconds);
    state.counters["medium_cps"] = ChartCensus::circlesPerSecond(level, Difficulty::medium(), seconds);
    state.counters["hard_cps"] = ChartCensus::circlesPerSecond(level, Difficulty::hard(), seconds);
    state.counters["lufs"] = loudness.integratedLufs;
    state.counters["true_peak_dbtp"] = loudness.truePeakDbtp;
    state.counters["above_2k_pct"] = 100 * SpectralBalance::shareAbove(clip.samples(), clip.channels(), clip.sampleRate(), 2000);
    state.counters["above_6k_pct"] = 100 * SpectralBalance::shareAbove(clip.samples(), clip.channels(), clip.sampleRate(), 6000);
}

// The reference's mean share of energy above 2 and 6 kHz over its tracks (SongMaster's constants come from here).
void ReferenceGameMusic(benchmark::State& state) {
    std::vector<fs::path> tracks;
    if (fs::is_directory(referenceDir)) {
        for (const auto& entry : fs::directory_iterator(referenceDir)) {
            if (entry.path().extension() == ".ogg") tracks.push_back(entry.path());
        }
    }
    if (tracks.empty()) {
        state.SkipWithError("planetblupi-music-ogg is not installed (scripts/setup installs it)");
        return;
    }
    double above2k = 0;
    double above6k = 0;
    for (auto _ : state) {
        above2k = above6k = 0;
        for (const fs::path& track : tracks) {
            SF_INFO info{};
            SNDFILE* file = sf_open(track.c_str(), SFM_READ, &info);
            if (file == nullptr) continue;
            std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
            sf_readf_float(file, samples.data(), info.frames);
            sf_close(file);
            above2k += SpectralBalance::shareAbove(samples, info.channels, info.samplerate, 2000);
            above6k += SpectralBalance::shareAbove(samples, info.channels, info.samplerate, 6000);
        }
    }
    const auto count = static_cast<double>(tracks.size());
    state.counters["tracks"] = count;
    state.counters["above_2k_pct"] = 100 * above2k / count;
    state.counters["above_6k_pct"] = 100 * above6k / count;
    state.counters["master_target_6k_pct"] = 100 * SongMaster::referenceShareAbove6k;
}

int registerSongs() {
    for (int id = 2; id <= 13; ++id) {
        benchmark::RegisterBenchmark(("SampleSong/" + std::to_string(id)).c_str(),
                                     [id](benchmark::State& state) { SampleSong(state, id); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("ReferenceGameMusic", ReferenceGameMusic)->Unit(benchmark::kMillisecond)->Iterations(1);
    return 0;
}
const int registered = registerSongs();

}  // namespace
}  // namespace beatfall
