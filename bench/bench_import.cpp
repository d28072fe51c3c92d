#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "catalogue/rules/SongImporter.h"
#include "level/rules/ChartFolding.h"
#include "level/rules/StepManiaChart.h"
#include "support/FileText.h"
#include "support/ProgressStore.h"
#include "support/SoundFiles.h"
#include "support/ZipMaker.h"

namespace beatfall {
namespace {

// A four-key osu!mania chart of `notes` notes, one each quarter beat at 150 beats a minute, a hold every eighth.
std::string maniaChart(int notes) {
    std::ostringstream chart;
    chart << "osu file format v14\n[General]\nAudioFilename: audio.ogg\nMode: 3\n[Metadata]\nTitle:Bench\n"
             "Version:Hard\n[Difficulty]\nCircleSize:4\n[TimingPoints]\n0,400,4,1,0,100,1,0\n[HitObjects]\n";
    for (int i = 0; i < notes; ++i) {
        const int time = 1000 + i * 100;
        const int x = 64 + 128 * (i % 4);
        if (i % 8 == 0) {
            chart << x << ",192," << time << ",128,0," << time + 300 << ":0:0:0:0:\n";
        } else {
            chart << x << ",192," << time << ",1,0\n";
        }
    }
    return chart.str();
}

// A StepMania chart of `measures` measures of sixteenths with tempo changes and stops.
std::string stepManiaSong(int measures) {
    std::ostringstream song;
    song << "#TITLE:Bench;\n#MUSIC:a.ogg;\n#OFFSET:-0.1;\n#BPMS:0=120";
    for (int m = 8; m < measures * 4; m += 32) song << "," << m << "=" << (m % 64 == 8 ? 180 : 120);
    song << ";\n#STOPS:";
    for (int m = 16; m < measures * 4; m += 64) song << (m > 16 ? "," : "") << m << "=0.25";
    song << ";\n#NOTES:dance-single::Hard:9:0,0,0,0,0:\n";
    const char* rows[] = {"1000", "0100", "0010", "0001"};
    for (int m = 0; m < measures; ++m) {
        for (int r = 0; r < 16; ++r) song << rows[(r + m) % 4] << "\n";
        song << (m + 1 < measures ? ",\n" : ";\n");
    }
    return song.str();
}

// Reading and folding a long StepMania chart (about 3200 notes): the part of an import that is the chart's own.
void ReadAndFoldStepManiaChart(benchmark::State& state) {
    const std::string text = stepManiaSong(200);
    std::size_t notes = 0;
    for (auto _ : state) {
        const auto charts = StepManiaChart::read(text, StepManiaChart::Dialect::Sm);
        const ChartFolding::Folded folded = ChartFolding::fold(charts.front(), std::nullopt);
        notes = charts.front().notes.size();
        benchmark::DoNotOptimize(folded.level.beatList.data());
    }
    state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(ReadAndFoldStepManiaChart)->Unit(benchmark::kMillisecond);

// One song imported from an osu! archive: the archive read, its Ogg Vorbis audio of `range(0)` seconds decoded and
// made MP3, the preview cut, the chart folded and the three files and the record stored.
void ImportArchiveSong(benchmark::State& state) {
    testing::ProgressStore progress;
    const double seconds = static_cast<double>(state.range(0));
    testing::writeToneFile(progress.folder() / "audio.ogg", testing::SoundFormat::OggVorbis, seconds);
    const int notes = static_cast<int>((seconds - 3) * 10);
    testing::writeZip(
        progress.folder() / "song.osz",
        {{"song.osu", maniaChart(notes)}, {"audio.ogg", testing::readFile(progress.folder() / "audio.ogg")}});
    SongImporter importer(ContentCache::onDevice());
    for (auto _ : state) {
        const auto outcome = importer.importFile(progress.folder() / "song.osz");
        benchmark::DoNotOptimize(outcome.songs.data());
    }
    state.counters["notes"] = notes;
}
BENCHMARK(ImportArchiveSong)->Arg(30)->Arg(180)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace beatfall
