/*
 * Checks which planted paths can be opened for appending through RegularFile and which are
 * refused. Each parameter plants something under one name in a fresh temporary folder, then the
 * single test body opens that name and compares the outcome and the error text. A planter may hand
 * back a descriptor, which has to stay open across the attempt.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>

#include "engine/RegularFile.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

struct PlantedWriteTarget {
    // Also becomes the test's suffix, so it must be unique and made of characters GoogleTest
    // accepts in a name.
    const char* name;
    // Plants something under the name; returns a descriptor to close afterwards, or -1.
    std::function<int(const fs::path& where)> plant;
    bool opens;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the
    // object's raw bytes.
    friend void PrintTo(const PlantedWriteTarget& value, std::ostream* out) { *out << value.name; }
};

class RegularFileWrite : public ::testing::TestWithParam<PlantedWriteTarget> {};

// A journal or a download opened for appending never waits on what is planted under its name, and writes only
// into a regular file.
TEST_P(RegularFileWrite, OpensOnlyARegularFileAndNeverWaits) {
    testing::TempDir folder;
    const fs::path file = folder / "primary.jsonl";
    const int held = GetParam().plant(file);
    // The flags carry no O_NONBLOCK, and a plain write-only open of a pipe without a reader
    // blocks, so a wait here would hang the test.
    const RegularFile opened = RegularFile::open(file, O_WRONLY | O_CREAT | O_APPEND);
    // Closed only after the attempt: without its reader the pipe would become the
    // FifoWithoutReader case.
    if (held >= 0) ::close(held);
    EXPECT_EQ(opened.isOpen(), GetParam().opens) << opened.error();
    // Every refused case must give this same text, whatever the system's own reason would have
    // been.
    if (!GetParam().opens) {
        EXPECT_EQ(opened.error(), "not a regular file");
    }
}

// Returns -1 so that it can serve as a planter itself. Mode 0600 lets the owner write, so
// permissions are not what refuses the pipe.
int fifo(const fs::path& file) {
    EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
    return -1;
}

INSTANTIATE_TEST_SUITE_P(
    RegularFile, RegularFileWrite,
    ::testing::Values(PlantedWriteTarget{"Missing", [](const fs::path&) { return -1; }, true},
                      PlantedWriteTarget{"RegularFile",
                                         [](const fs::path& file) {
                                             std::ofstream(file) << "{}\n";
                                             return -1;
                                         },
                                         true},
                      PlantedWriteTarget{"FifoWithoutReader", fifo, false},
                      // With a reader the open itself would succeed: the type of what opened is what refuses it.
                      PlantedWriteTarget{"FifoWithReader",
                                         [](const fs::path& file) {
                                             fifo(file);
                                             // O_NONBLOCK lets the reading end open at once;
                                             // without it this call would wait for a writer.
                                             return ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
                                         },
                                         false},
                      PlantedWriteTarget{"LinkToADevice",
                                         [](const fs::path& file) {
                                             fs::create_symlink("/dev/null", file);
                                             return -1;
                                         },
                                         false},
                      PlantedWriteTarget{"Folder",
                                         [](const fs::path& file) {
                                             fs::create_directory(file);
                                             return -1;
                                         },
                                         false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace beatfall
