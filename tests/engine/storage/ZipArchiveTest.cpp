/*
 * Builds small zip files in a temporary folder and checks what the archive reader lists, reads,
 * finds, extracts and refuses. Opening already judges the archive as a whole, by its limits and by
 * the names and kinds of its entries, so a refusal comes from the constructor before anything is
 * extracted. Refusals arrive as ArchiveError.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/ZipArchive.h"
#include "support/FileText.h"
#include "support/TempDir.h"
#include "support/ZipMaker.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ZipEntry;

// The folder entry "bg/" isn't listed, and the files keep the archive's order. find ignores case
// but returns the name as stored.
TEST(ZipArchive, ListsReadsAndExtractsItsFiles) {
    testing::TempDir dir;
    testing::writeZip(dir / "song.osz", {{"Song [Hard].osu", "chart"},
                                         {"bg/", ""},
                                         {"bg/Cover.JPG", "picture"},
                                         {"audio.mp3", std::string(5000, 'x')}});
    const ZipArchive archive(dir / "song.osz");
    EXPECT_THAT(archive.names(), ElementsAre("Song [Hard].osu", "bg/Cover.JPG", "audio.mp3"));
    EXPECT_EQ(archive.read("Song [Hard].osu", 100), "chart");
    EXPECT_EQ(archive.find("BG/cover.jpg"), "bg/Cover.JPG");
    EXPECT_EQ(archive.find("other.mp3"), std::nullopt);
    archive.extract("audio.mp3", dir / "out.mp3", 10000);
    EXPECT_EQ(std::filesystem::file_size(dir / "out.mp3"), 5000U);
}

TEST(ZipArchive, CapsWhatItReads) {
    testing::TempDir dir;
    testing::writeZip(dir / "big.osz", {{"audio.mp3", std::string(200000, 'x')}});
    const ZipArchive archive(dir / "big.osz");
    EXPECT_THROW(archive.read("audio.mp3", 100000), ArchiveError);
    EXPECT_THROW(archive.read("missing.osu", 100000), ArchiveError);
    // One entry is within the limit of 10, so it is the 200000 bytes against 100000 that refuse
    // this archive. Below, three entries exceed the limit of 2 though their bytes are few.
    EXPECT_THROW(ZipArchive(dir / "big.osz", {10, 100000}), ArchiveError);
    testing::writeZip(dir / "many.osz", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_THROW(ZipArchive(dir / "many.osz", {2, 100000}), ArchiveError);
}

struct HostileCase {
    const char* name;
    ZipEntry entry;
    const char* reason;
};

class HostileArchive : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileArchive, IsRefusedWhole) {
    testing::TempDir dir;
    // A harmless entry comes first, so the test shows that one bad entry refuses the whole
    // archive.
    testing::writeZip(dir / "bad.osz", {{"fine.osu", "chart"}, GetParam().entry});
    try {
        ZipArchive archive(dir / "bad.osz");
        ADD_FAILURE() << "opened";
    } catch (const ArchiveError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
    }
}

// "songs/../../x" goes one folder down and two up, so it ends above the root although it doesn't
// start with dots.
INSTANTIATE_TEST_SUITE_P(Entries, HostileArchive,
                         ::testing::Values(HostileCase{"UpAndOut", {"../../.bashrc", "x"}, "leads out"},
                                           HostileCase{"UpInTheMiddle", {"songs/../../x", "x"}, "leads out"},
                                           HostileCase{"Absolute", {"/etc/passwd", "x"}, "absolute"},
                                           HostileCase{"WindowsPath", {"..\\evil.dll", "x"}, "Windows"},
                                           HostileCase{"Drive", {"C:/evil.dll", "x"}, "Windows"},
                                           HostileCase{"Link", {"audio.mp3", "/etc/passwd", true}, "link"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ZipArchive, RefusesWhatIsNotAZip) {
    testing::TempDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the archive is opened.
    std::ofstream(dir / "song.osz") << "not a zip at all";
    EXPECT_THROW(ZipArchive(dir / "song.osz"), ArchiveError);
    EXPECT_THROW(ZipArchive(dir / "missing.osz"), ArchiveError);
}

}  // namespace
}  // namespace beatfall
