/*
 * Puts different kinds of directory entry under one name and checks what reading that name
 * returns. Each case plants its entry in a fresh temporary folder, then reads it once and compares
 * the result with the expected text or with no value.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "engine/TextFile.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// An expected empty string and an expected nullopt differ: the first is a file that exists without
// content, the second is a name that counts as absent. GoogleTest finds PrintTo by argument lookup
// and shows the case's name in its messages.
struct PlantedName {
    const char* name;
    std::function<void(const fs::path& where)> plant;
    std::optional<std::string> expected;
    friend void PrintTo(const PlantedName& value, std::ostream* out) { *out << value.name; }
};

class TextFileRead : public ::testing::TestWithParam<PlantedName> {};

// Whatever a player leaves under a name the game reads, reading returns (and never throws or waits).
TEST_P(TextFileRead, ReadsRegularFilesAndTakesAnythingElseForAbsent) {
    TempDir folder;
    const fs::path file = folder / "id.txt";
    GetParam().plant(file);
    EXPECT_EQ(TextFile::read(file), GetParam().expected);
}

void regularFile(const fs::path& file) { std::ofstream(file, std::ios::binary) << "7\nآهنگ\n"; }

// Link targets are relative and resolve against the link's own folder, so real.txt lies beside
// id.txt. The looping link points to its own name. The fifo has no writer, so an ordinary blocking
// open for reading would hang on it.
INSTANTIATE_TEST_SUITE_P(
    TextFile, TextFileRead,
    ::testing::Values(
        PlantedName{"RegularFile", regularFile, "7\nآهنگ\n"},
        PlantedName{"EmptyFile", [](const fs::path& file) { std::ofstream{file}; }, ""},
        PlantedName{"LinkToARegularFile",
                    [](const fs::path& file) {
                        regularFile(file.parent_path() / "real.txt");
                        fs::create_symlink("real.txt", file);
                    },
                    "7\nآهنگ\n"},
        PlantedName{"Missing", [](const fs::path&) {}, std::nullopt},
        PlantedName{"Folder", [](const fs::path& file) { fs::create_directory(file); }, std::nullopt},
        PlantedName{"LinkLoop", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }, std::nullopt},
        PlantedName{"DanglingLink", [](const fs::path& file) { fs::create_symlink("nowhere.txt", file); },
                    std::nullopt},
        PlantedName{"Fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
