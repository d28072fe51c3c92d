/*
 * Checks which addresses the game agrees to open and how it hands them to another program. The
 * first test puts addresses through the check alone. The second replaces the system's opener with
 * a small shell script that records its arguments, then compares the record with the address
 * passed in. Refused addresses and an opener that can't be started must both return false and
 * leave a line in the log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Platform.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

TEST(PlatformTest, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme is matched in lower case only, and a host must follow it, so three slashes in a
    // row fail. The last row exceeds the limit by the length of its prefix.
    const Case cases[] = {
        {"https://beatfall.example/songs?id=3&from=ad#top", true},
        {"http://127.0.0.1:8080/", true},
        {"https://example.org", true},
        {"HTTPS://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.org", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)`id`", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\"quoted\"", false},
        {"https://example.org/" + std::string(Platform::kMaxUrlLength, 'a'), false},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(Platform::isWebAddress(item.url), item.accepted) << item.url;
    }
}

// The opener is started directly: the address arrives as exactly one argument, untouched by any shell.
TEST(PlatformTest, OpenUrlStartsTheOpenerWithTheAddressAsItsOnlyArgument) {
    testing::TempDir folder;
    const auto record = folder / "opened.txt";
    const auto opener = folder / "opener.sh";
    // The script writes the number of its arguments, a bar and the first argument, so an address
    // split in two would show as a count other than 1.
    testing::writeFile(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.string() + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    Platform platform;
    platform.setUrlOpener(opener.string());
    testing::LogCapture log;

    // The address further down also has a semicolon, a dollar sign and a quote and is accepted, so
    // here it is the braces that are refused.
    EXPECT_FALSE(platform.openUrl("https://example.org/a;touch${IFS}pwned"));
    EXPECT_TRUE(log.contains("refused to open"));
    const std::string address = "https://example.org/song?id=1&x=$HOME;'";
    ASSERT_TRUE(platform.openUrl(address));
    // The opener runs on its own, so the test waits up to 500 x 10 ms, or 5 seconds, and keeps
    // updating the platform as a running game would.
    for (int wait = 0; wait < 500 && !std::filesystem::exists(record); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        platform.update(0.01);
    }
    ASSERT_TRUE(std::filesystem::exists(record));
    // The shell creates the file before printf fills it, so the file can exist while still empty.
    // The pause gives the text time to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(testing::readFile(record), "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));

    platform.setUrlOpener((folder / "no-such-opener").string());
    EXPECT_FALSE(platform.openUrl("https://example.org/"));
    EXPECT_TRUE(log.contains("cannot start"));
}

}  // namespace
}  // namespace beatfall
