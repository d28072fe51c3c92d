/*
 * Checks the menu music's track names and the rules of its one channel without any audio. A
 * request says whether to load a track and under which generation; the caller later reports that
 * generation through finishLoad(), whose answer says whether to play it. A stop makes the pending
 * generation stale, so a late report is ignored. The caller passes in whether the source is
 * playing, since the channel does not know it.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <stdexcept>
#include <string>

#include "engine/Random.h"
#include "menumusic/rules/MenuMusicTracks.h"
#include "menumusic/rules/MusicChannel.h"

namespace beatfall {
namespace {

TEST(MenuMusicTracks, NameTheBuiltInResources) {
    EXPECT_EQ(MenuMusicTracks::introResource(1), "Musics/intro_1");
    EXPECT_EQ(MenuMusicTracks::introResource(9), "Musics/intro_9");
    EXPECT_EQ(MenuMusicTracks::winningResource(1), "Musics/wining_1");
    EXPECT_EQ(MenuMusicTracks::winningResource(2), "Musics/wining_2");
    for (const int outside : {0, 10, -1}) EXPECT_THROW(MenuMusicTracks::introResource(outside), std::out_of_range);
    for (const int outside : {0, 3}) EXPECT_THROW(MenuMusicTracks::winningResource(outside), std::out_of_range);
}

TEST(MenuMusicTracks, PicksEveryIntroAboutEquallyOften) {
    // The fixed seed gives the same picks on each run, so the count check cannot fail now and
    // then.
    Random random(7);
    std::map<int, int> counts;
    // Nine intros share 9000 picks, and the standard deviation of one count is the root of 9000 *
    // 1/9 * 8/9, about 29.8; five of them make the 150 allowed below.
    constexpr int picks = 9000;
    for (int i = 0; i < picks; ++i) ++counts[MenuMusicTracks::pickIntro(random)];
    // The map is sorted and holds whole numbers, so nine keys from 1 to 9 mean that each intro
    // came up and nothing else did.
    ASSERT_EQ(counts.size(), 9u);
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 9);
    // 1000 expected each; five standard deviations either side.
    for (const auto& [intro, count] : counts) EXPECT_NEAR(count, 1000, 150) << "intro " << intro;
}

TEST(MusicChannel, StartsAnIntroOnlyWhenSilentAndIdle) {
    Random random(1);
    MusicChannel channel;
    EXPECT_FALSE(channel.requestIntro(true, random)) << "the theme already plays";

    const auto load = channel.requestIntro(false, random);
    ASSERT_TRUE(load);
    EXPECT_TRUE(std::regex_match(load->resource, std::regex("Musics/intro_[1-9]"))) << load->resource;
    EXPECT_TRUE(channel.loading());
    // A second request while the first is loading starts no second load, of a theme or of a jingle.
    EXPECT_FALSE(channel.requestIntro(false, random));
    EXPECT_EQ(channel.requestJingle(false, 1), MusicChannel::JingleDecision{});

    EXPECT_TRUE(channel.finishLoad(load->generation, true));
    EXPECT_FALSE(channel.loading());
    // The first report already freed the channel, so the same generation is no longer pending.
    EXPECT_FALSE(channel.finishLoad(load->generation, true)) << "a load finishes once";
}

TEST(MusicChannel, StoppingCancelsThePendingLoad) {
    Random random(1);
    MusicChannel channel;
    const auto first = channel.requestIntro(false, random);
    ASSERT_TRUE(first);
    channel.stop();
    EXPECT_FALSE(channel.loading());
    EXPECT_FALSE(channel.isPending(first->generation));

    // After the stop a request loads anew; the stopped load, finishing late, neither plays nor ends the new one.
    const auto second = channel.requestJingle(false, 2);
    ASSERT_TRUE(second.load);
    EXPECT_EQ(second.load->resource, "Musics/wining_2");
    EXPECT_NE(second.load->generation, first->generation);
    // The old generation must be refused without ending the new load, which the next line finds
    // still pending.
    EXPECT_FALSE(channel.finishLoad(first->generation, true));
    EXPECT_TRUE(channel.isPending(second.load->generation));
    EXPECT_TRUE(channel.finishLoad(second.load->generation, true));
}

TEST(MusicChannel, AJingleOverTheThemeStopsItAndPlaysNothing) {
    MusicChannel channel;
    // The first argument says that the source plays: the answer is then to stop it, with no load,
    // so the jingle has to be asked for again.
    const auto decision = channel.requestJingle(true, 1);
    EXPECT_TRUE(decision.stopSource);
    EXPECT_FALSE(decision.load);
    EXPECT_FALSE(channel.loading());

    const auto later = channel.requestJingle(false, 1);
    EXPECT_FALSE(later.stopSource);
    ASSERT_TRUE(later.load);
    EXPECT_EQ(later.load->resource, "Musics/wining_1");
    // The load from just above is still pending, and a busy channel answers a valid jingle with an
    // empty decision; the throw shows that the number is checked before that.
    EXPECT_THROW(channel.requestJingle(false, 3), std::out_of_range);
}

TEST(MusicChannel, AFailedLoadLeavesTheChannelFreeForTheNextRequest) {
    Random random(3);
    MusicChannel channel;
    const auto load = channel.requestIntro(false, random);
    ASSERT_TRUE(load);
    // The answer is false as for a stale load, but here the generation was the pending one, so the
    // channel is freed.
    EXPECT_FALSE(channel.finishLoad(load->generation, false)) << "nothing to play";
    EXPECT_FALSE(channel.loading());
    EXPECT_TRUE(channel.requestIntro(false, random));
}

}  // namespace
}  // namespace beatfall
