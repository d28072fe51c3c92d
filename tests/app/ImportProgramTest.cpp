// `beatfall import` run as a player runs it, and the songs it made played by `beatfall autoplay --song`.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileText.h"
#include "support/GameProgram.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"
#include "support/ZipMaker.h"

namespace beatfall {
namespace {

using testing::GameRun;

// Four keys at 120 beats a minute, a note each half beat from 2 s for 16 s: chords of two and three, holds of a
// beat and a half with notes coming under them, every fourth bar a double hold.
std::string maniaChart(const std::string& version) {
    std::ostringstream chart;
    chart << "osu file format v14\n[General]\nAudioFilename: audio.ogg\nMode: 3\n[Metadata]\nTitle:Rain\nVersion:"
          << version << "\n[Difficulty]\nCircleSize:4\n[TimingPoints]\n0,500,4,1,0,100,1,0\n[HitObjects]\n";
    const int columns[] = {64, 192, 320, 448};
    for (int step = 0; step < 64; ++step) {
        const int time = 2000 + step * 250;
        const int column = columns[step % 4];
        if (step % 16 == 0) {
            chart << column << ",192," << time << ",128,0," << time + 750 << ":0:0:0:0:\n";
            chart << columns[(step + 1) % 4] << ",192," << time << ",128,0," << time + 700 << ":0:0:0:0:\n";
        } else if (step % 8 == 4) {
            chart << column << ",192," << time << ",128,0," << time + 750 << ":0:0:0:0:\n";
        } else {
            chart << column << ",192," << time << ",1,0,0:0:0:0:\n";
            if (step % 5 == 0) chart << columns[(step + 2) % 4] << ",192," << time << ",1,0,0:0:0:0:\n";
            if (step % 10 == 0) chart << columns[(step + 3) % 4] << ",192," << time << ",1,0,0:0:0:0:\n";
        }
    }
    return chart.str();
}

// A StepMania song with a tempo change, a stop and rolls, its music in FLAC.
std::string stepManiaSong() {
    std::ostringstream song;
    song << "#TITLE:Wind;\n#MUSIC:wind.flac;\n#OFFSET:-1.000;\n#BPMS:0=120,16=150;\n#STOPS:8=0.5;\n"
            "#NOTES:dance-single::Hard:6:0,0,0,0,0:\n";
    const char* rows[] = {"1000", "0000", "0100", "0000", "0011", "0000", "2000", "0000",
                          "0000", "0000", "3000", "0000", "0001", "0000", "4000", "3000"};
    for (int measure = 0; measure < 7; ++measure) {
        for (const char* row : rows) song << row << "\n";
        song << (measure < 6 ? ",\n" : ";\n");
    }
    return song.str();
}

std::vector<nlohmann::json> linesOf(const std::string& out) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class ImportProgram : public ::testing::Test {
protected:
    ImportProgram() {
        testing::writeToneFile(folder / "audio.ogg", testing::SoundFormat::OggVorbis, 22);
        testing::writeZip(folder / "rain.osz", {{"Rain [Hard].osu", maniaChart("Hard")},
                                                {"Rain [Easy].osu", maniaChart("Easy")},
                                                {"audio.ogg", testing::readFile(folder / "audio.ogg")}});
        testing::writeToneFile(folder / "wind.flac", testing::SoundFormat::Flac, 26);
        testing::writeFile(folder / "wind.sm", stepManiaSong());
        testing::writeFile(folder / "notes.txt", "not a chart");
    }

    GameRun run(const std::string& arguments) {
        return testing::runGameProgram(folder.path(), "--data-dir '" + (folder / "data").string() + "' " + arguments);
    }
    std::string file(const char* name) const { return "'" + (folder / name).string() + "'"; }

    testing::TempDir folder;
};

TEST_F(ImportProgram, ImportsBothFormatsAndAPerfectPlayerPlaysThemWithoutAnError) {
    const GameRun imported = run("import " + file("rain.osz") + " " + file("notes.txt") + " " + file("wind.sm"));
    EXPECT_EQ(imported.status, 1) << "a file was refused";
    EXPECT_NE(imported.err.find("notes.txt was not imported: not a chart this game reads"), std::string::npos)
        << imported.err;
    const std::vector<nlohmann::json> songs = linesOf(imported.out);
    ASSERT_EQ(songs.size(), 3U) << imported.out;
    EXPECT_EQ(songs[0].at("title"), "Rain [Hard]");
    EXPECT_EQ(songs[2].at("title"), "Wind [Hard]");
    EXPECT_EQ(songs[2].at("chart"), "Hard");
    EXPECT_GT(songs[0].at("folded").get<int>(), 0) << "chords of three";
    for (const nlohmann::json& song : songs) {
        const std::string id = std::to_string(song.at("id").get<std::int64_t>());
        // Offline: no content server answers; the player's own songs play all the same.
        const GameRun played = run("autoplay --steps 2 --content http://127.0.0.1:1 --song " + id);
        ASSERT_EQ(played.status, 0) << played.err;
        const nlohmann::json result = nlohmann::json::parse(played.out);
        EXPECT_EQ(result.at("errors"), 0) << song;
        EXPECT_EQ(result.at("misses"), 0) << song;
        EXPECT_EQ(result.at("stepsPlayed"), 2) << song;
        EXPECT_GT(result.at("score").get<int>(), 0) << song;
    }
    // Imported again: the same songs, no new ones.
    const GameRun again = run("import " + file("rain.osz"));
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<nlohmann::json> same = linesOf(again.out);
    ASSERT_EQ(same.size(), 2U);
    EXPECT_EQ(same[0].at("id"), songs[0].at("id"));
}

// A catalogue song on the device plays when the server cannot be reached: the categories and the song list last
// fetched show.
TEST_F(ImportProgram, ADownloadedSongPlaysOffline) {
    const GameRun online = run("autoplay --steps 1 --song 7");
    ASSERT_EQ(online.status, 0) << online.err;
    const GameRun offline = run("autoplay --steps 1 --content http://127.0.0.1:1 --song 7");
    ASSERT_EQ(offline.status, 0) << offline.err;
    EXPECT_EQ(nlohmann::json::parse(offline.out).at("errors"), 0);
    // Song 2 is in the list last fetched, but not on the device: it shows, and its download fails.
    const GameRun notOnDevice = run("autoplay --steps 1 --content http://127.0.0.1:1 --song 2");
    EXPECT_EQ(notOnDevice.status, 1);
    EXPECT_NE(notOnDevice.err.find("the download of song 2 failed"), std::string::npos) << notOnDevice.err;
}

}  // namespace
}  // namespace beatfall
