/*
 * Checks that AndroidCaller::getInternalPath() returns an absolute, owner-only folder under the
 * data folder of the current NativeModuleContext, and throws NativeModuleError when it cannot
 * provide one. A ScopedContext sets that context, so a test changes the data folder by building
 * another ScopedContext inside the fixture's. The starting state is made on the real file system
 * in temporary directories, and the result is read back from there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "services/AndroidCaller.h"
#include "services/NativeModuleError.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

namespace fs = std::filesystem;

// lstat does not follow a symbolic link, so a link in the folder's place would show its own mode.
// The mask 07777 drops the file type bits but keeps set-id and sticky bits, so comparing with 0700
// also fails if one of those is set.
mode_t permissionsOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Restores the process umask however the test ends.
class UmaskScope {
public:
    // umask() returns the mask it replaces, so saving the old value and setting the new one is a
    // single call.
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }

private:
    mode_t previous_;
};

class InternalPathTest : public ::testing::Test {
protected:
    testing::TempDir dataDir;
    // Must stay below dataDir: members are built in order and this initializer reads its path.
    // Nothing here creates "player", so the call under test has to cope with a missing parent.
    AndroidCaller::ScopedContext context{NativeModuleContext{dataDir.path() / "player", "unused"}};
};

TEST_F(InternalPathTest, MakesAPrivateWritableFolderAndKeepsItsPath) {
    const std::string first = AndroidCaller::getInternalPath();
    const fs::path expected = dataDir.path() / "player" / AndroidCaller::kInternalFolderName;
    EXPECT_EQ(fs::path(first), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_EQ(permissionsOf(expected), 0700U);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check below.
    std::ofstream(fs::path(first) / "probe") << "cached";
    EXPECT_TRUE(fs::exists(expected / "probe"));

    EXPECT_EQ(AndroidCaller::getInternalPath(), first);
    EXPECT_TRUE(fs::exists(expected / "probe")) << "a second call must keep what the folder holds";
}

TEST_F(InternalPathTest, FolderEndsUpPrivateWhateverItStartedAs) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        // True where the starting mode lets group or others in: 0777 and 0750 do, while 0500 and a
        // folder not yet made do not.
        bool warns;
    };
    const Case cases[] = {
        {"open to everyone",
         [](const fs::path& f) {
             // create_directory is subject to the umask, so the exact mode is set by a separate
             // chmod, which is not.
             fs::create_directory(f);
             ::chmod(f.c_str(), 0777);
         },
         true},
        {"group readable",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0750);
         },
         true},
        {"not writable",
         [](const fs::path& f) {
             fs::create_directory(f);
             ::chmod(f.c_str(), 0500);
         },
         false},
        {"made under a strict umask", [](const fs::path&) {}, false},
    };
    for (const Case& c : cases) {
        testing::TempDir folder;
        AndroidCaller::ScopedContext local(NativeModuleContext{folder.path(), {}});
        const fs::path target = folder.path() / AndroidCaller::kInternalFolderName;
        c.prepare(target);
        // Built after prepare() and anew for each case, so a warning from one case is not counted
        // in the next.
        testing::LogCapture log;
        {
            // 0277 takes write from the owner and everything from the rest: a folder requested
            // with 0700 would come out as 0500. The 0700 expected below therefore cannot come from
            // the creation mode alone.
            UmaskScope strict(0277);
            EXPECT_EQ(AndroidCaller::getInternalPath(), target.string()) << c.name;
        }
        EXPECT_EQ(permissionsOf(target), 0700U) << c.name;
        EXPECT_EQ(log.containsAtLeast(LogLevel::Warning), c.warns) << c.name;
    }
}

TEST_F(InternalPathTest, RelativeDataFolderGivesAnAbsolutePath) {
    // The working directory belongs to the whole process, so it is put back before the checks or
    // later tests would run elsewhere.
    const fs::path previous = fs::current_path();
    fs::current_path(dataDir.path());
    AndroidCaller::ScopedContext relative(NativeModuleContext{"relative/data", {}});
    std::string path;
    // Catching an exception here lets the next line still restore the working directory; path then
    // stays empty and fails the absolute check.
    EXPECT_NO_THROW(path = AndroidCaller::getInternalPath());
    fs::current_path(previous);
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    EXPECT_TRUE(fs::is_directory(dataDir.path() / "relative" / "data" / AndroidCaller::kInternalFolderName));
}

TEST_F(InternalPathTest, UnusableFolderIsAClearError) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& root)> prepare;
        const char* dataFolder;  // under the root
    };
    const Case cases[] = {
        {"a file in its place",
         [](const fs::path& r) {
             fs::create_directory(r / "data");
             std::ofstream(r / "data" / AndroidCaller::kInternalFolderName) << "not a folder";
         },
         "data"},
        {"a link to a folder elsewhere",
         [](const fs::path& r) {
             fs::create_directories(r / "data");
             fs::create_directory(r / "elsewhere");
             // The target is a usable folder, so a test that followed the link would accept it.
             // The call has to judge the entry itself.
             fs::create_directory_symlink(r / "elsewhere", r / "data" / AndroidCaller::kInternalFolderName);
         },
         "data"},
        {"a data folder that is a file", [](const fs::path& r) { std::ofstream(r / "data") << "x"; }, "data"},
    };
    for (const Case& c : cases) {
        testing::TempDir root;
        c.prepare(root.path());
        AndroidCaller::ScopedContext local(NativeModuleContext{root.path() / c.dataFolder, {}});
        EXPECT_THROW(AndroidCaller::getInternalPath(), NativeModuleError) << c.name;
    }
    // Hides the fixture's context, whose data folder would work.
    AndroidCaller::ScopedContext none(NativeModuleContext{});
    EXPECT_THROW(AndroidCaller::getInternalPath(), NativeModuleError) << "no data folder set";
}

}  // namespace
}  // namespace beatfall
