// A downloaded file's size and SHA-256, read a slice at a time.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "game/FileDigestReader.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

TEST(FileDigestReader, ReadsAFileInSlicesToTheDigestOfItsBytes) {
    testing::TempDir folder;
    std::string bytes;
    // Stops once the text is at least 17 bytes past three full slices, so a fourth, partly filled
    // slice is needed. The growing numbers keep the slices from being alike.
    for (int i = 0; bytes.size() < 3 * FileDigestReader::kSliceBytes + 17; ++i) bytes += std::to_string(i * 7919);
    testing::writeFile(folder / "song.mp3", bytes);
    FileDigestReader reader(folder / "song.mp3");
    // Starts at 1 because the call that returns true and ends the loop reads a slice too: three
    // times false and once true make 4.
    int slices = 1;
    while (!reader.readMore()) ++slices;
    EXPECT_EQ(slices, 4);
    EXPECT_EQ(reader.problem(), "");
    EXPECT_EQ(reader.digest(), FileDigest::ofBytes(bytes));
    EXPECT_EQ(FileDigestReader::digestOf(folder / "song.mp3"), FileDigest::ofBytes(bytes));
}

TEST(FileDigestReader, AMissingFileOrAFifoIsAProblemNotAHang) {
    testing::TempDir folder;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The reader has to turn it down at once, or the test would never end.
    ASSERT_EQ(::mkfifo((folder / "fifo.mp3").c_str(), 0600), 0);
    for (const char* name : {"missing.mp3", "fifo.mp3"}) {
        FileDigestReader reader(folder / name);
        // True means that reading is over, not that it went well, so a caller must look at
        // problem() before using the digest. digestOf() has no such second channel and throws
        // instead.
        EXPECT_TRUE(reader.readMore()) << name;
        EXPECT_NE(reader.problem(), "") << name;
        EXPECT_THROW(FileDigestReader::digestOf(folder / name), std::runtime_error) << name;
    }
}

}  // namespace
}  // namespace beatfall
