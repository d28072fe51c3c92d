// The save carries the progress of every subsystem: what the unlocks, the skins, the wheel and the video cap store
// comes back.
#include <gtest/gtest.h>

#include "ads/rules/AdFrequencyCap.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/ProgressSave.h"
#include "economy/rules/VisualItems.h"
#include "support/ProgressStore.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

TEST(ProgressSaveCoverage, UnlocksSkinsTheWheelAndTheVideoCapComeBack) {
    testing::ProgressStore before;
    MusicItemWrapper song;
    song.id = 63;
    song.coinPrice = 90;
    song.setMusicDownloaded(false);
    UnlockRules::setUnlocked(song);
    VisualItems::markOwned(15);
    VisualItems::setActiveItemId(15);
    FortuneWheelTimer::updateLastWheelTurn();
    AdFrequencyCap::canLoadAd();
    AdFrequencyCap::increaseAdCount();
    const float wait = AdFrequencyCap::canLoadAd();
    const std::string save = ProgressSave::exportProgress();

    testing::ProgressStore after;
    ProgressSave::importProgress(save);
    EXPECT_TRUE(UnlockRules::isUnlocked(song));
    EXPECT_TRUE(VisualItems::isMarkedOwned(15));
    EXPECT_EQ(VisualItems::getActiveItemId(), 15);
    EXPECT_EQ(FortuneWheelTimer::lastWheelTurn(), before.now());
    EXPECT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), wait);
}

}  // namespace
}  // namespace beatfall
