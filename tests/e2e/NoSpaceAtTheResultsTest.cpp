// The disk fills up just as a play's results are settled.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "PlayScreenRun.h"
#include "app/AutoPlayThrough.h"
#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartUtils.h"
#include "engine/Component.h"
#include "game/PlayerTexts.h"
#include "support/FullDiskVfs.h"
#include "support/LogCapture.h"

namespace beatfall::testing {
namespace {

// Fills the disk once the play is over, before the player reaches for the end button.
class FillTheDiskAtTheEnd : public Component {
public:
    FillTheDiskAtTheEnd(std::shared_ptr<const AutoPlayWatch> watch, FullDiskVfs& disk, FullDiskVfs::Fault fault)
        : watch_(std::move(watch)), disk_(disk), fault_(fault) {}
    void update() override {
        if (watch_->finished && !disk_.isFull()) disk_.fill(fault_);
    }

private:
    std::shared_ptr<const AutoPlayWatch> watch_;
    FullDiskVfs& disk_;
    FullDiskVfs::Fault fault_;
};

// The player reads why in Persian; the automatic play gives the reason in plain words and no result (not a play
// that "did not finish", not one whose result was settled); what was stored before stays as it was.
class NoSpaceAtTheResults : public ::testing::TestWithParam<FullDiskVfs::Fault> {};

TEST_P(NoSpaceAtTheResults, ThePlayEndsInTheReasonAndNothingStoredIsLost) {
    FullDiskVfs disk;
    LogCapture log;
    MusicItem level;
    level.id = 91;
    level.endTime = 6000;
    for (int beat = 0; beat < 10; ++beat) level.beatList.push_back(1000 + 400 * beat);
    PlayScreenRun run(level, 1, false, "none", 0, HeadlessBackend::kDefaultStep,
                      [](ScreenHarness&) { HeartUtils::increaseCoin(150); });
    run.player->followThrough(FailureChoice::End);
    run.harness.scene().world().addChild("fillTheDisk").addComponent<FillTheDiskAtTheEnd>(run.player->watch(), disk,
                                                                                   GetParam());

    try {
        AutoPlayThrough::run(run.harness.engine(), run.harness.backend(), *run.player, 120, 0);
        FAIL() << "a result was given although it could not be saved";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("no space is left on the device"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("could not be saved"), std::string::npos) << error.what();
    }
    ASSERT_TRUE(disk.isFull()) << "the disk filled only at the end";
    run.harness.runFor(0.1);
    EXPECT_EQ(run.harness.engine().platform().toastText(), PlayerTexts::kNotEnoughSpace);
    EXPECT_TRUE(log.contains("no space is left on the device"));
    EXPECT_FALSE(log.contains("disk I/O error"));

    disk.makeRoom();
    EXPECT_EQ(HeartUtils::getCoinCount(), 150) << "no reward half-written";
    EXPECT_EQ(DBUtils::getMusicBest(level.id, 30000), 0);
}

// A full disk, which SQLite reports as such, and a full quota, which it reports as a "disk I/O error".
INSTANTIATE_TEST_SUITE_P(Faults, NoSpaceAtTheResults,
                         ::testing::Values(FullDiskVfs::Fault::DiskFull, FullDiskVfs::Fault::QuotaFull),
                         [](const auto& info) {
                             return info.param == FullDiskVfs::Fault::DiskFull ? "DiskFull" : "QuotaFull";
                         });

}  // namespace
}  // namespace beatfall::testing
