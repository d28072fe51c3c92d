/*
 * Checks that the palette behaves like a shuffled deck: nine entries are walked one at a time, and
 * the step after the last one makes a new order that does not begin with the colour just shown.
 * The draws come from a seeded Random, reached through the GameContext that the fixture puts in
 * scope. onePass leaves the ninth entry current, so one more step reshuffles.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "engine/Random.h"
#include "game/GameContext.h"
#include "level/ColorUtils.h"

namespace beatfall {
namespace {

class ColorUtilsTest : public ::testing::Test {
protected:
    explicit ColorUtilsTest(std::uint64_t seed = 7) : random(seed) {
        context.random = &random;
    }

    // The ids of one pass through the palette, starting at the current entry; leaves the last entry current.
    static std::vector<int> onePass() {
        // The current entry counts as the first, so eight steps complete the nine ids.
        std::vector<int> ids{ColorUtils::getCurrentGameColor().id};
        for (int i = 1; i < ColorUtils::kPaletteSize; ++i) {
            ColorUtils::goToNextColor();
            ids.push_back(ColorUtils::getCurrentGameColor().id);
        }
        return ids;
    }

    // Members are destroyed in reverse order: the scope ends first, then the context, and the
    // generator the context points to goes last.
    Random random;
    GameContext context;
    GameContext::Scope scope{context};
};

TEST_F(ColorUtilsTest, APassShowsEveryPaletteEntryOnceWithItsLineColour) {
    const std::map<int, std::array<int, 3>> expected{
        {1, {0, 216, 255}},  {2, {0, 255, 136}}, {3, {255, 255, 0}}, {4, {157, 13, 255}}, {5, {13, 120, 255}},
        {6, {255, 32, 203}}, {7, {246, 0, 255}}, {8, {255, 148, 0}}, {9, {0, 255, 0}},
    };
    std::set<int> seen;
    for (int i = 0; i < ColorUtils::kPaletteSize; ++i) {
        // No step before the first entry, so the loop ends on index 8 and does not set off a
        // reshuffle.
        if (i > 0) ColorUtils::goToNextColor();
        const ChangeColorEventData& entry = ColorUtils::getCurrentGameColor();
        ASSERT_TRUE(expected.contains(entry.id));
        const auto& rgb = expected.at(entry.id);
        EXPECT_EQ(entry.lines, Color::rgb255(rgb[0], rgb[1], rgb[2])) << "id " << entry.id;
        seen.insert(entry.id);
    }
    EXPECT_EQ(seen.size(), 9U);
    EXPECT_EQ(ColorUtils::getLastColorIndex(), 8);
}

TEST_F(ColorUtilsTest, AReshuffleNeverRepeatsTheColourOnScreenYetAnyOtherCanComeFirst) {
    std::map<int, int> firstOfPass;
    std::set<std::vector<int>> orders;
    std::vector<int> pass = onePass();
    // Each round makes one new order. An even shuffle would let each of the nine colours open
    // about 2000 / 9 = 222 passes, so a colour missing from firstOfPass is no accident.
    for (int round = 0; round < 2000; ++round) {
        const int shown = ColorUtils::getCurrentGameColor().id;
        ColorUtils::goToNextColor();  // the ninth step: a new order
        ASSERT_EQ(ColorUtils::getLastColorIndex(), 0);
        ASSERT_NE(ColorUtils::getCurrentGameColor().id, shown) << "round " << round;
        pass = onePass();
        orders.insert(pass);
        ++firstOfPass[pass.front()];
        ASSERT_EQ(std::set<int>(pass.begin(), pass.end()).size(), 9U);
    }
    EXPECT_EQ(firstOfPass.size(), 9U) << "every colour opens some pass";
    EXPECT_GT(orders.size(), 1000U) << "the order really is shuffled";
}

TEST_F(ColorUtilsTest, EntriesAreSharedObjectsThatKeepTheirIdentityAcrossShuffles) {
    std::map<int, const ChangeColorEventData*> objects;
    for (int step = 0; step < 40; ++step) {
        ChangeColorEventData& entry = ColorUtils::getCurrentGameColor();
        EXPECT_EQ(&entry, &ColorUtils::getCurrentGameColor());
        // emplace leaves an existing id alone, so where->second is the address first seen for it.
        // Forty visits go round the nine entries more than four times, which brings the ids back
        // after reshuffles.
        auto [where, added] = objects.emplace(entry.id, &entry);
        EXPECT_EQ(where->second, &entry) << "id " << entry.id;
        ColorUtils::goToNextColor();
    }
    ColorUtils::getCurrentGameColor().duration = 1.4F;
    EXPECT_EQ(ColorUtils::getCurrentGameColor().duration, 1.4F) << "the publisher writes into the entry itself";
}

TEST_F(ColorUtilsTest, TheSameSeedGivesTheSameColourSequence) {
    const std::vector<int> first = onePass();
    ColorUtils::reset();
    // 7 is the fixture's default seed, so the generator repeats the draws behind the first pass.
    random.reseed(7);
    EXPECT_EQ(onePass(), first);
}

TEST_F(ColorUtilsTest, LaneColoursCountFromTheRight) {
    EXPECT_EQ(ColorUtils::getLaneColor(1), Color::rgb255(0, 216, 255));
    EXPECT_EQ(ColorUtils::getLaneColor(6), Color::rgb255(0, 23, 255));
    // 0 and 7 lie just outside lanes 1 to 6 and give white.
    EXPECT_EQ(ColorUtils::getLaneColor(0), Color::white());
    EXPECT_EQ(ColorUtils::getLaneColor(7), Color::white());
}

}  // namespace
}  // namespace beatfall
