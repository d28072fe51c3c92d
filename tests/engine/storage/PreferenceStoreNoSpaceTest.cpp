// A store on a disk with no room left: what it says, and what it keeps.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/PreferenceStore.h"
#include "engine/storage/PreferenceStoreError.h"
#include "support/FullDiskVfs.h"
#include "support/TempDir.h"

namespace beatfall {
namespace {

using testing::FullDiskVfs;

// The parameter is the fault the disk shows once filled, so each test runs once for each way of
// having no room.
class PreferenceStoreOnAFullDisk : public ::testing::TestWithParam<FullDiskVfs::Fault> {
protected:
    // The reason a failure gave, which must be in plain words, not SQLite's.
    static void expectPlainWords(const std::string& reason) {
        EXPECT_NE(reason.find("no space is left on the device"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("disk I/O error"), std::string::npos) << reason;
        EXPECT_EQ(reason.find("disk is full"), std::string::npos) << reason;
    }

    // Made before the test body runs and destroyed after it, so it outlasts the stores, which are
    // locals there.
    FullDiskVfs disk;
    testing::TempDir dir;
};

// The constructor itself must throw. FAIL records a failure and returns if it doesn't, and an
// exception of another type escapes the catch and fails the test too.
TEST_P(PreferenceStoreOnAFullDisk, ANewStoreThatCannotBeMadeSaysNoSpaceIsLeft) {
    disk.fill(GetParam());
    try {
        PreferenceStore store(dir.path());
        FAIL() << "a store was made on a full disk";
    } catch (const PreferenceStoreError& error) {
        expectPlainWords(error.what());
    }
}

// The first value is saved while there is room. After the failed change to 156 the same store
// object must still work and answer 150.
TEST_P(PreferenceStoreOnAFullDisk, AValueThatCannotBeSavedSaysNoSpaceIsLeftAndTheOldOneStays) {
    PreferenceStore store(dir.path());
    store.setInt("PREF_COIN_COUNT", 150);
    disk.fill(GetParam());
    try {
        store.setInt("PREF_COIN_COUNT", 156);
        FAIL() << "a value was saved on a full disk";
    } catch (const PreferenceStoreError& error) {
        expectPlainWords(error.what());
    }
    disk.makeRoom();
    EXPECT_EQ(store.getInt("PREF_COIN_COUNT", 0), 150);
}

INSTANTIATE_TEST_SUITE_P(Faults, PreferenceStoreOnAFullDisk,
                         ::testing::Values(FullDiskVfs::Fault::DiskFull, FullDiskVfs::Fault::QuotaFull),
                         [](const auto& info) {
                             // A further fault would need its own name here, since gtest requires
                             // the names within a suite to differ.
                             return info.param == FullDiskVfs::Fault::DiskFull ? "DiskFull" : "QuotaFull";
                         });

}  // namespace
}  // namespace beatfall
