/*
 * Checks that changes made while a Batch is alive stay hidden from other stores on the folder
 * until commit, and vanish if the batch is destroyed without one. Results are read through a
 * second or reopened store where it matters what reached the disk. Each batch lives in an inner
 * block, so it has ended before the checks that follow.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/storage/PreferenceStore.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::TempDir;

TEST(PreferenceStoreBatch, ItsChangesLandTogetherOnCommit) {
    TempDir folder;
    PreferenceStore store(folder.path());
    PreferenceStore other(folder.path());  // another process's view of the same folder
    store.setInt("coins", 10);
    {
        PreferenceStore::Batch batch(store);
        store.setInt("coins", 34);
        store.setString("best", "4200");
        // Deleting a key that was never set must not spoil the rest of the batch.
        store.deleteKey("missing");
        EXPECT_EQ(store.getInt("coins", 0), 34) << "the batch reads its own changes";
        EXPECT_EQ(other.getInt("coins", 0), 10) << "nobody else sees them before the commit";
        batch.commit();
    }
    // This store already read 10 before the commit, so it must not go on answering with that
    // earlier value.
    EXPECT_EQ(other.getInt("coins", 0), 34);
    EXPECT_EQ(PreferenceStore(folder.path()).getString("best", ""), "4200") << "on disk once committed";
}

TEST(PreferenceStoreBatch, ABatchThatIsNotCommittedLeavesNothing) {
    TempDir folder;
    PreferenceStore store(folder.path());
    store.setInt("coins", 10);
    try {
        PreferenceStore::Batch batch(store);
        store.setInt("coins", 34);
        store.setInt("hearts", 5);
        // Unwinding destroys the batch with no commit, which is what discards both changes.
        throw std::runtime_error("the results failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(store.getInt("coins", 0), 10);
    EXPECT_FALSE(store.hasKey("hearts"));
    store.setInt("hearts", 2);  // the store goes on as usual
    EXPECT_EQ(PreferenceStore(folder.path()).getInt("hearts", 0), 2);
}

TEST(PreferenceStoreBatch, AnotherThreadsWritesWaitForTheBatch) {
    TempDir folder;
    PreferenceStore store(folder.path());
    // Declared outside the block because the join has to come after the batch ends: joining inside
    // would wait for a thread that is itself waiting for the batch.
    std::thread writer;
    {
        PreferenceStore::Batch batch(store);
        store.setInt("coins", 1);
        writer = std::thread([&store] { store.setInt("hearts", 3); });
        store.setInt("coins", 2);
        batch.commit();
    }
    writer.join();
    PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.getInt("coins", 0), 2);
    EXPECT_EQ(reopened.getInt("hearts", 0), 3) << "not lost in, nor rolled back with, the batch";
}

}  // namespace
}  // namespace beatfall
