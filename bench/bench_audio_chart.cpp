/*
 * Turns decoded sound into a chart through SoundAnalyser and AudioCharter, and compares the
 * moments it gets with a known list. Registration runs while the program's static objects are
 * initialised: the click track first, then one benchmark for each sample folder holding a chart.
 * Both benchmarks prepare their audio and true moments before the timed loop, keep the last chart,
 * and pass it to a shared scoring step. That step needs both lists in ascending order, in
 * milliseconds.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundAnalyser.h"
#include "level/rules/AudioCharter.h"
#include "level/rules/MusicItem.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

// How well a song is charted from its sound alone, where its true onsets are known: the build's sample songs,
// composed from their own charts (each circle is a sound), and a click track made here. Counters:
//   onTimePercent   notes (moments) within 20 ms of a true onset
//   chartedPercent  true onsets with a note within 20 ms
//   densityRatio    the median over 10 s sections of derived notes a second / the song's own chart's
//   densityCorrelation  how the two densities rise and fall together over the sections (Pearson)
// The time is that of hearing and charting the decoded song.
const fs::path songsDir = BEATFALL_SAMPLE_SONGS_DIR;
constexpr double kSectionMs = 10000;

// Notes that start together count as one moment. Only neighbours are compared, so equal starts
// merge only when they stand next to each other.
std::vector<double> momentsOf(const std::vector<ImportedChart::Note>& notes) {
    std::vector<double> moments;
    for (const auto& note : notes) {
        if (moments.empty() || moments.back() != note.startMs) moments.push_back(note.startMs);
    }
    return moments;
}

std::vector<double> momentsOf(const MusicItem& level) {
    std::vector<double> moments(level.beatList.begin(), level.beatList.end());
    for (const auto* holds : {&level.longBeatList, &level.doubleLongBeatList}) {
        // Holds are stored as start and end in turn, so the step of two takes the starts and
        // leaves out the ends.
        for (std::size_t i = 0; i < holds->size(); i += 2) moments.push_back((*holds)[i]);
    }
    // The three lists were joined end to end. Sorting puts equal moments side by side for unique,
    // and gives share the order its binary search needs.
    std::sort(moments.begin(), moments.end());
    moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    return moments;
}

// Percentage of `from` with a moment of `to` at most 20 ms away, both ends included. For 1000 it
// finds the first moment from 980 on and accepts it up to 1020. `to` must be sorted. Several
// moments of `from` may match the same one in `to`.
double share(const std::vector<double>& from, const std::vector<double>& to) {
    if (from.empty()) return 0;
    const auto near = std::count_if(from.begin(), from.end(), [&](double ms) {
        const auto next = std::lower_bound(to.begin(), to.end(), ms - 20);
        return next != to.end() && *next <= ms + 20;
    });
    return 100.0 * static_cast<double>(near) / static_cast<double>(from.size());
}

std::vector<double> densities(const std::vector<double>& moments, double lengthMs) {
    std::vector<double> perSection(static_cast<std::size_t>(std::ceil(lengthMs / kSectionMs)), 0.0);
    for (const double ms : moments) {
        // A moment exactly at the end would fall one past the last section: 60000 of 60000 ms
        // gives index 6 of 6 sections, so it is held at 5.
        const auto section = std::min(perSection.size() - 1, static_cast<std::size_t>(ms / kSectionMs));
        // Each moment adds 0.1 a second. A shorter last section is also divided by the full 10 s,
        // for both charts alike, so their ratio stays right.
        perSection[section] += 1000 / kSectionMs;
    }
    return perSection;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const auto n = static_cast<double>(a.size());
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) meanA += a[i] / n, meanB += b[i] / n;
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    // A density that never changes has no spread to divide by, so the result is then 0.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

void report(benchmark::State& state, const std::vector<double>& derived, const std::vector<double>& truth,
            double lengthMs) {
    state.counters["onTimePercent"] = share(derived, truth);
    // The same measure with the lists swapped: the first falls with extra notes, this one with
    // missed onsets.
    state.counters["chartedPercent"] = share(truth, derived);
    const std::vector<double> ours = densities(derived, lengthMs);
    const std::vector<double> theirs = densities(truth, lengthMs);
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // Sections where the true chart is silent have no ratio and are left out of the median.
        if (theirs[i] > 0) ratios.push_back(ours[i] / theirs[i]);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["densityRatio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    state.counters["densityCorrelation"] = correlation(ours, theirs);
    state.counters["notesPerSecond"] = 1000.0 * static_cast<double>(derived.size()) / lengthMs;
    state.counters["ownPerSecond"] = 1000.0 * static_cast<double>(truth.size()) / lengthMs;
}

void sampleSong(benchmark::State& state, const fs::path& folder) {
    const AudioDecodeResult decoded = AudioClip::decodeMp3File(folder / "music.mp3");
    std::ifstream in(folder / "chart.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const MusicItem own = MusicItem::fromJson(text.str());
    if (!decoded.ok()) {
        state.SkipWithError(decoded.error.c_str());
        return;
    }
    ImportedChart chart;
    for (auto _ : state) {
        chart = AudioCharter::chart(SoundAnalyser::analyse(*decoded.clip), "song");
        benchmark::DoNotOptimize(chart.notes.data());
    }
    report(state, momentsOf(chart.notes), momentsOf(own), decoded.clip->lengthSeconds() * 1000);
}

// Clicks on a beat of 128 a minute with eighth notes in every other bar and every fourth click louder, 60 s.
void clickTrack(benchmark::State& state) {
    constexpr int rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(rate) * 60, 0.0f);
    std::vector<double> truth;
    const double beatMs = 60000.0 / 128;
    // Stopping before 58 s leaves room for the last half beat (about 234 ms) and its 4000 samples
    // (about 91 ms) inside the 60 s buffer.
    for (int beat = 2; beat * beatMs < 58000; ++beat) {
        for (const double ms : {beat * beatMs, beat * beatMs + beatMs / 2}) {
            // Beats 4 to 7 get a half beat, beats 8 to 11 do not, and so on.
            if (ms != beat * beatMs && (beat / 4) % 2 == 0) continue;
            truth.push_back(ms);
            const auto first = static_cast<std::size_t>(ms * rate / 1000);
            const double loudness = beat % 4 == 0 && ms == beat * beatMs ? 0.9 : 0.3;
            for (std::size_t n = 0; n < 4000; ++n) {
                const double t = static_cast<double>(n) / rate;
                samples[first + n] += static_cast<float>(loudness * std::sin(2 * std::numbers::pi * 1800 * t) * std::exp(-t * 60));
            }
        }
    }
    const AudioClip clip("clicks", 1, rate, samples);
    ImportedChart chart;
    for (auto _ : state) {
        chart = AudioCharter::chart(SoundAnalyser::analyse(clip), "clicks");
        benchmark::DoNotOptimize(chart.notes.data());
    }
    report(state, momentsOf(chart.notes), truth, 60000);
}

int registerAll() {
    benchmark::RegisterBenchmark("AudioChart/clicks", clickTrack)->Unit(benchmark::kMillisecond)->Iterations(1);
    if (!fs::is_directory(songsDir)) return 0;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(songsDir)) {
        if (fs::is_regular_file(entry.path() / "chart.json")) folders.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the benchmarks in the same order on each
    // run.
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        // The folder is captured by value because the benchmark runs after this list is gone.
        benchmark::RegisterBenchmark(("AudioChart/" + folder.filename().string()).c_str(),
                                     [folder](benchmark::State& state) { sampleSong(state, folder); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return 0;
}

// Must stay below songsDir: objects in one source file are initialised in the order they are
// defined, and registerAll reads that path.
const int registered = registerAll();

}  // namespace
}  // namespace beatfall
