#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/Settings.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

std::string refusalOf(const std::filesystem::path& file) {
    try {
        Settings::load(file);
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "loaded";
}

// Each fault says what the path is, with the path: a stream opened on a folder would fail deep in the library
// ("basic_filebuf::underflow") without either.
TEST(SettingsFile, SaysWhatIsWrongWithItsPath) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir / "settings.json");
    ASSERT_EQ(mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    testing::writeFile(dir / "list.json", "[1]");
    EXPECT_THAT(refusalOf(dir / "settings.json"), AllOf(HasSubstr("settings.json"), HasSubstr("is a folder")));
    EXPECT_THAT(refusalOf(dir / "absent.json"), AllOf(HasSubstr("absent.json"), HasSubstr("no such file")));
    EXPECT_THAT(refusalOf(dir / "pipe.json"), AllOf(HasSubstr("pipe.json"), HasSubstr("not a regular file")));
    EXPECT_THAT(refusalOf(dir / "list.json"), HasSubstr("not a JSON object"));
}

TEST(SettingsFile, ListsItsKeys) {
    testing::TempDir dir;
    testing::writeFile(dir / "settings.json", R"({"b":"2","a":1})");
    EXPECT_THAT(Settings::load(dir / "settings.json").keys(), ::testing::ElementsAre("a", "b"));
}

}  // namespace
}  // namespace beatfall
