#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::TempDir;

// Writes preferences until killed, reporting each index on `reportFd` only after its set has returned.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& folder, int reportFd) {
    try {
        PreferenceStore store(folder);
        for (int i = 0; i < 1'000'000; ++i) {
            store.setInt("k" + std::to_string(i), i);
            if (::write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(2);
        }
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

// Reads whole reported indices until `wanted` are in or the writer's end is closed.
void readReports(int fd, std::vector<int>& reported, std::size_t wanted) {
    int index = 0;
    while (reported.size() < wanted) {
        const ssize_t got = ::read(fd, &index, sizeof index);
        if (got < 0 && errno == EINTR) continue;
        if (got != static_cast<ssize_t>(sizeof index)) return;
        reported.push_back(index);
    }
}

TEST(PreferenceStore, NoSetThatReturnedIsLostWhenTheProcessIsKilled) {
    TempDir folder;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        writeUntilKilled(folder.path(), pipeFds[1]);
    }
    ::close(pipeFds[1]);

    std::vector<int> reported;
    readReports(pipeFds[0], reported, 300);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    readReports(pipeFds[0], reported, SIZE_MAX);  // sets that returned between our last read and the kill
    ::close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped on its own";
    ASSERT_GE(reported.size(), 300u);

    PreferenceStore store(folder.path());
    for (std::size_t n = 0; n < reported.size(); ++n) {
        ASSERT_EQ(reported[n], static_cast<int>(n)) << "reports arrive in order";
        EXPECT_EQ(store.getInt("k" + std::to_string(n), -1), static_cast<int>(n));
    }
    // The set in flight at the kill either happened completely or not at all.
    const int next = store.getInt("k" + std::to_string(reported.size()), -1);
    EXPECT_TRUE(next == -1 || next == static_cast<int>(reported.size()));
    store.setInt("afterTheCrash", 1);
    EXPECT_EQ(store.getInt("afterTheCrash", 0), 1);
}

// Several game processes started together on a fresh data folder: each opens its own store the moment the
// starting gun (the closing of a pipe) goes off. Before, the switch of the brand-new file to WAL made some of them
// fail at once with "database is locked".
TEST(PreferenceStore, ProcessesOpeningAFreshFolderTogetherAllSucceed) {
    constexpr int kRounds = 15;
    constexpr int kProcesses = 8;
    for (int round = 0; round < kRounds; ++round) {
        TempDir folder;
        int gun[2];
        ASSERT_EQ(::pipe(gun), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(gun[1]);
                char ignored = 0;
                while (::read(gun[0], &ignored, 1) < 0 && errno == EINTR) {
                }
                try {
                    PreferenceStore store(folder.path());
                    store.setInt("process" + std::to_string(i), i);
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(gun[0]);
        ::close(gun[1]);
        int failed = 0;
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
        ASSERT_EQ(failed, 0) << "round " << round;
        PreferenceStore store(folder.path());
        for (int i = 0; i < kProcesses; ++i) EXPECT_EQ(store.getInt("process" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace beatfall
