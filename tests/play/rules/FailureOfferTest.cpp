// Which resume buttons the failure dialog offers at each price.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "play/rules/FailureOffer.h"

namespace beatfall {
namespace {

TEST(FailureOffer, CoinsUpTo160AndTheVideoOnlyAt40WhenTheDrawIsBelowTheShare) {
    // The first three fields go into the offer; the other three are the expected buttons and price
    // label.
    struct Case {
        std::int32_t price;
        int draw;
        std::int32_t percent;
        bool coins;
        bool video;
        const char* priceText;
    };
    // At price 40 the video needs a draw strictly below the share: 29 of 30 offers it, 30 of 30
    // does not, and a share of 0 rules it out. Above 160 neither button is offered and the label
    // stays empty.
    const Case cases[] = {
        {40, 0, 30, true, true, "-40"},     {40, 29, 30, true, true, "-40"}, {40, 30, 30, true, false, "-40"},
        {40, 100, 101, true, true, "-40"},  {40, 0, 0, true, false, "-40"},  {80, 0, 30, true, false, "-80"},
        {160, 0, 100, true, false, "-160"}, {320, 0, 100, false, false, ""}, {640, 0, 30, false, false, ""},
    };
    for (const Case& c : cases) {
        const FailureOffer offer = FailureOffer::of(c.price, c.draw, c.percent);
        EXPECT_EQ(offer.coins, c.coins) << "price " << c.price << " draw " << c.draw;
        EXPECT_EQ(offer.video, c.video) << "price " << c.price << " draw " << c.draw << " share " << c.percent;
        EXPECT_EQ(offer.priceText, c.priceText) << "price " << c.price;
    }
}

TEST(FailureOffer, TheDrawCoversAllOf0To100) {
    // A fixed seed gives the same draws on each run.
    Random random(5);
    int offered = 0;
    // 200 * 101, so 30 chances in 101 come to exactly 200 * 30 = 6000 expected offers.
    constexpr int kDraws = 20200;
    for (int i = 0; i < kDraws; ++i) offered += FailureOffer::draw(40, random, 30).video ? 1 : 0;
    // 30 chances in 101: about 6000 of 20200; a draw over 0..99 would give about 6060.
    EXPECT_NEAR(offered, 6000, 300);
    // A share of 101 lies above the largest draw of 100, so the video is certain at 40; at 80 the
    // price alone excludes it.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(FailureOffer::draw(40, random, 101).video);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(FailureOffer::draw(80, random, 101).video);
}

}  // namespace
}  // namespace beatfall
