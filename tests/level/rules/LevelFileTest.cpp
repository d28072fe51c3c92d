/*
 * Writes small level files into a temporary folder and checks which ones LevelFile::read takes and
 * how it words its refusals. Most refusals run through one parameterised test: a row gives a file
 * name and its bytes, refusalOf turns the thrown LevelFormatError into text, and that text must
 * hold both the reason and the file name. Accepted files are checked by their kind, parsed level
 * and line numbers. encodingProblemOf is also called directly, on text that is not written to a
 * file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "level/rules/LevelFile.h"
#include "level/rules/LevelFormatError.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using ::testing::HasSubstr;
using testing::writeFile;

const std::string kChart = "1.0\tB\n2.0\tA\n3.0\tA\n";

// Puts a zero byte before each character (big-endian) or after it (little-endian), which is right
// UTF-16 for ASCII input only. The zeros are appended as single chars, so the string keeps them:
// "1" becomes 00 31 or 31 00.
std::string utf16(const std::string& ascii, bool bigEndian, bool withMark) {
    std::string text = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (char c : ascii) {
        if (bigEndian) text += '\0';
        text += c;
        if (!bigEndian) text += '\0';
    }
    return text;
}

// What reading the file is refused with; "read" when it is not refused.
std::string refusalOf(const std::filesystem::path& file) {
    // Only LevelFormatError is turned into text; an exception of another type leaves this function
    // and fails the calling test.
    try {
        LevelFile::read(file);
    } catch (const LevelFormatError& error) {
        return error.what();
    }
    return "read";
}

struct BadFile {
    const char* name;
    const char* fileName;
    std::string bytes;  // empty: no file of that name
    const char* said;
};

class UnreadableLevelFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableLevelFile, SaysWhatIsWrongWithThePath) {
    testing::TempDir dir;
    const auto file = dir / GetParam().fileName;
    if (!GetParam().bytes.empty()) writeFile(file, GetParam().bytes);
    const std::string refusal = refusalOf(file);
    EXPECT_THAT(refusal, HasSubstr(GetParam().said));
    EXPECT_THAT(refusal, HasSubstr(GetParam().fileName));
}

// The UTF-32 bytes begin with FF FE, which is also the UTF-16 little-endian mark, so that shorter
// match must not decide the answer. Texts with zero bytes are built with an explicit length (8 and
// 17), since a plain literal would end at the first zero. The UTF-32 literal is split because \0
// followed by 1 would be read as one octal escape.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableLevelFile,
    ::testing::Values(BadFile{"Missing", "absent.json", "", "there is no such file"},
                      BadFile{"OtherExtension", "song.mid", "MThd", "a .json level or a .txt chart"},
                      BadFile{"Utf16WithMark", "song.txt", utf16(kChart, false, true), "UTF-16"},
                      BadFile{"Utf16BigEndian", "song.txt", utf16(kChart, true, true), "UTF-16 (big-endian"},
                      BadFile{"Utf16WithoutMark", "song.txt", utf16(kChart, false, false), "UTF-16 (little-endian)"},
                      BadFile{"Utf16Json", "song.json", utf16(R"({"beatList":[1]})", false, true), "UTF-16"},
                      BadFile{"Utf32", "song.txt",
                              std::string("\xFF\xFE\0\0"
                                          "1\0\0\0",
                                          8),
                              "UTF-32"},
                      BadFile{"Binary", "song.txt", std::string("1.0\tB\n\0\x01\x02\x03garbage", 17), "not text"},
                      BadFile{"NumberBeyondDouble", "song.json", R"({"endTime":1e400})", "1e400"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, AFolderOrAFifoIsNamedForWhatItIs) {
    testing::TempDir dir;
    // The folder carries an accepted extension, so its name alone gives no reason to refuse it.
    std::filesystem::create_directories(dir / "level.json");
    EXPECT_THAT(refusalOf(dir / "level.json"), HasSubstr("level.json is a folder"));
    // A FIFO would block a reader forever; it is refused without being opened.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    EXPECT_THAT(refusalOf(dir / "pipe.txt"), HasSubstr("pipe.txt is not a regular file"));
}

TEST(LevelFile, ReadsExtensionsInAnyCase) {
    testing::TempDir dir;
    writeFile(dir / "ONE.TXT", kChart);
    writeFile(dir / "Two.Json", R"({"beatList":[500],"endTime":3000})");
    const LevelFile::Contents chart = LevelFile::read(dir / "ONE.TXT");
    EXPECT_EQ(chart.kind, LevelFile::Kind::TextChart);
    EXPECT_EQ(chart.level.beatList, std::vector<std::int32_t>{1000});
    EXPECT_EQ(chart.level.endTime, 5000);
    EXPECT_EQ(chart.lines.lineOf("longBeatList", 1), 3U);
    const LevelFile::Contents level = LevelFile::read(dir / "Two.Json");
    EXPECT_EQ(level.kind, LevelFile::Kind::Json);
    EXPECT_EQ(level.level.endTime, 3000);
}

TEST(LevelFile, TakesUtf8WithOrWithoutItsMark) {
    EXPECT_EQ(LevelFile::encodingProblemOf(kChart), std::nullopt);
    EXPECT_EQ(LevelFile::encodingProblemOf("\xEF\xBB\xBF" + kChart), std::nullopt);
    EXPECT_EQ(LevelFile::encodingProblemOf("1.0\tB # آهنگ\n"), std::nullopt);
    EXPECT_EQ(LevelFile::encodingProblemOf(""), std::nullopt);
}

}  // namespace
}  // namespace beatfall
