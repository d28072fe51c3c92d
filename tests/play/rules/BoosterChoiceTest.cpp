// The booster panel's choice: what is offered, what a tap does, what the play takes from the wallet.
#include <gtest/gtest.h>

#include <vector>

#include "economy/rules/HeartUtils.h"
#include "play/rules/BoosterChoice.h"
#include "play/rules/PlaySession.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

using Toggle = BoosterChoice::Toggle;

// Starts with one fast, two shield and one error booster in the wallet. The store is a member, so
// it exists before the constructor body fills the wallet through the static HeartUtils calls.
class Boosters : public ::testing::Test {
protected:
    Boosters() {
        HeartUtils::increaseFastBooster(1);
        HeartUtils::increaseShieldBooster(2);
        HeartUtils::increaseErrorBooster(1);
    }
    testing::ProgressStore progress;
};

TEST_F(Boosters, FastPlayIsOfferedOnlyOnEasyAndNothingInTheTutorial) {
    // The field fast is the expected offer for the fast booster, others the one checked on the
    // shield booster.
    struct Case {
        Difficulty difficulty;
        bool tutorial;
        bool fast;
        bool others;
    };
    // The wallet holds every kind here, so a refusal comes from the difficulty or the tutorial and
    // not from an empty wallet.
    for (const Case& c : std::vector<Case>{{Difficulty::easy(), false, true, true},
                                           {Difficulty::medium(), false, false, true},
                                           {Difficulty::hard(), false, false, true},
                                           {Difficulty::easy(), true, false, false}}) {
        PlaySession session(c.difficulty, c.tutorial);
        BoosterChoice choice(session);
        EXPECT_EQ(choice.isOffered(BoosterKind::Fast), c.fast) << c.difficulty.number() << c.tutorial;
        EXPECT_EQ(choice.isOffered(BoosterKind::Shield), c.others);
        EXPECT_EQ(choice.toggle(BoosterKind::Fast), c.fast ? Toggle::Chosen : Toggle::NotOffered);
        EXPECT_EQ(choice.startsFastPlay(), c.fast);
    }
}

TEST_F(Boosters, ChosenBoostersAreSpentOncePerPlay) {
    PlaySession session(Difficulty::easy(), false);
    BoosterChoice choice(session);
    EXPECT_EQ(choice.toggle(BoosterKind::Shield), Toggle::Chosen);
    EXPECT_EQ(choice.toggle(BoosterKind::Fast), Toggle::Chosen);
    EXPECT_EQ(choice.toggle(BoosterKind::Error), Toggle::Chosen);
    // The second tap takes the error booster out of the choice, so it is neither taken nor paid
    // for below.
    EXPECT_EQ(choice.toggle(BoosterKind::Error), Toggle::Unchosen);

    const std::vector<BoosterKind> taken = choice.takeForPlay();
    // Fast comes first although Shield was tapped first: the result does not follow the order of
    // the taps.
    EXPECT_EQ(taken, (std::vector<BoosterKind>{BoosterKind::Fast, BoosterKind::Shield}));
    // takeForPlay only hands over the list and closes the choice; the wallet changes here, one
    // booster for each entry.
    for (BoosterKind kind : taken) BoosterChoice::spendFromWallet(kind);
    EXPECT_TRUE(choice.takeForPlay().empty()) << "the final prompt's press takes nothing";
    EXPECT_EQ(choice.toggle(BoosterKind::Error), Toggle::NotOffered) << "the choice closes with the play";
    EXPECT_EQ(HeartUtils::getFastBoosterCount(), 0);
    EXPECT_EQ(HeartUtils::getShieldBoosterCount(), 1);
    EXPECT_EQ(HeartUtils::getErrorBoosterCount(), 1);
}

TEST_F(Boosters, ABoosterTheWalletHasNoneOfOpensTheStore) {
    // Uses up the only fast booster the fixture gave.
    HeartUtils::decreaseFastBoosterCount();
    PlaySession session(Difficulty::easy(), false);
    BoosterChoice choice(session);
    EXPECT_EQ(choice.toggle(BoosterKind::Fast), Toggle::OpenStore);
    EXPECT_FALSE(choice.isChosen(BoosterKind::Fast));
    HeartUtils::increaseFastBooster(4);  // bought in the store meanwhile
    // The same choice object now accepts the tap, so the wallet's count is looked up at each tap
    // and not kept from construction.
    EXPECT_EQ(choice.toggle(BoosterKind::Fast), Toggle::Chosen);
}

TEST_F(Boosters, PuttingTheErrorBoosterBackTakesBackWhatChoosingItAdded) {
    PlaySession session(Difficulty::easy(), false);
    // The step start grants the allowance of 3 that the following sums build on.
    session.startStep(1);
    BoosterChoice choice(session);
    ASSERT_EQ(session.allowance().numOfNegetivesLimited(), 3);
    choice.toggle(BoosterKind::Error);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 6);
    // A configuration fetched between the two taps changes the booster's amount; the take-back stays exact.
    progress.store().setString("configDATA", "{\"errorBoosterCount\": 10, \"heart60Price\": 1200}");
    // The amount actually added is what comes off: 6 - 3 = 3. Subtracting the newly configured 10
    // would miss the starting value.
    choice.toggle(BoosterKind::Error);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 3);

    // Near the 32-bit ceiling the booster adds what fits, and only that comes back off.
    session.allowance().addToLimit(2147483647LL - 3 - 4);
    // The limit stands at 3 + (2147483647 - 7), which is 4 below the maximum, so just 4 of the
    // configured 10 fit. The next tap must take off those 4 and not 10.
    choice.toggle(BoosterKind::Error);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 2147483647);
    choice.toggle(BoosterKind::Error);
    EXPECT_EQ(session.allowance().numOfNegetivesLimited(), 2147483647 - 4);
}

}  // namespace
}  // namespace beatfall
