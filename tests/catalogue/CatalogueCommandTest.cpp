/*
 * Runs the built program's catalogue command through a shell and reads what it prints, first for a
 * sample catalogue folder and then for an address that delivers none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "CatalogueFolder.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct ProgramRun {
    // Stays -1 if the program couldn't be started or didn't exit by itself, for example after a
    // signal.
    int status = -1;
    std::string out;
};

ProgramRun runGame(const std::string& arguments) {
    const std::filesystem::path program = std::filesystem::path(BEATFALL_ASSETS_DIR).parent_path() / "beatfall";
    // Leak reports are off because they would change the exit status of a sanitizer build;
    // standard error is dropped, so out holds standard output only.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + program.string() + "' " + arguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CatalogueCommand, PrintsEachCategoryAndHowEachSongStands) {
    const Settings settings = Settings::load(Paths::defaultAssetsDir() / "settings.json");
    // A named object keeps this context in place until the test ends, past the life of the folder
    // declared after it.
    const AndroidCaller::ScopedContext native({.cipherKeyBase64 = settings.text(NativeModuleContext::kCipherKeySetting)});
    const testing::CatalogueFolder folder;
    const testing::TempDir data;
    const ProgramRun run = runGame("catalogue --content '" + folder.fileUrl() + "' --data-dir '" + (data / "data").string() + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("2 categories"));
    EXPECT_THAT(run.out, HasSubstr("category \"pop\": پاپ"));
    EXPECT_THAT(run.out, HasSubstr("free, downloads on a tap"));
    EXPECT_THAT(run.out, HasSubstr("locked: 60 coins open it"));
    EXPECT_THAT(run.out, HasSubstr("باران - نسخه کوتاه"));
    EXPECT_THAT(run.out, HasSubstr("the song list did not come or could not be used")) << "the second has none";

    // The data folder is the same as before, so this also shows that no category from the first
    // run is printed.
    const ProgramRun dead = runGame("catalogue --content 'http://127.0.0.1:9' --data-dir '" + (data / "data").string() + "'");
    EXPECT_EQ(dead.status, 1);
    EXPECT_THAT(dead.out, Not(HasSubstr("category \"")));
}

}  // namespace
}  // namespace beatfall
