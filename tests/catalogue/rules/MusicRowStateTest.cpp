// What a song row shows for each kind of entry, player and download.
#include "catalogue/rules/MusicRowState.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/rules/DifficultyOffer.h"
#include "catalogue/rules/SongDownloadEvents.h"
#include "catalogue/rules/UnlockRules.h"
#include "game/TimeUtils.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

using Action = MusicRowState::Action;
using Tier = MusicRowState::Tier;

// One row of the table: the entry, the player's totals and coins and the state of the download go
// in, and the last four fields are what the row must show.
struct RowCase {
    const char* what;
    MusicItemWrapper entry;
    LevelCounts totals;
    std::int64_t coins;
    MusicRowState::Download download;
    AccessState access;
    Action action;
    std::string text;
    bool dimmed;
};

// The optional function adjusts the entry after the downloaded flag is cleared, so a case can set
// it again. It is a plain function pointer, so the lambdas passed to it cannot capture anything.
MusicItemWrapper song(std::int32_t id, void (*shape)(MusicItemWrapper&) = nullptr) {
    MusicItemWrapper entry;
    entry.id = id;
    entry.title = "Night Drive - Synthwave";
    entry.setMusicDownloaded(false);
    if (shape != nullptr) shape(entry);
    return entry;
}

TEST(MusicRowState, EachStateShowsOneActionAndItsText) {
    testing::ProgressStore store;
    // Needs the store above to exist. The unlock is remembered by song id, so the entry with id 40
    // built separately in the table counts as opened too.
    UnlockRules::setUnlocked(song(40));
    // Locks come before the download state: song 23 offers its price although a chain is at 0.5. A
    // needed video comes before a coin price, even with 500 coins at hand. Having opened song 40
    // by video does not lift its star demand, as 4 of 10 stars still lock it. Progress is shown as
    // a whole percentage, 0.374 as "37%", and a running chain with no progress yet as "0%".
    const RowCase cases[] = {
        {"free, not downloaded", song(10), {}, 0, {}, AccessState::Downloadable, Action::Download, "", false},
        {"downloading", song(11), {}, 0, {true, 0.374F}, AccessState::Downloading, Action::LockText, "37%", false},
        {"chain just started", song(12), {}, 0, {true, MusicItemWrapper::kProgressIdle}, AccessState::Downloading,
         Action::LockText, "0%", false},
        {"chain finished", song(13), {}, 0, {false, MusicItemWrapper::kProgressFinished}, AccessState::Playable,
         Action::Start, "", false},
        {"chain failed", song(14), {}, 0, {false, MusicItemWrapper::kProgressIdle}, AccessState::Downloadable,
         Action::Download, "", false},
        {"downloaded", song(15, [](MusicItemWrapper& e) { e.setMusicDownloaded(true); }), {}, 0, {},
         AccessState::Playable, Action::Start, "", false},
        {"coins", song(16, [](MusicItemWrapper& e) { e.coinPrice = 120; }), {}, 75, {}, AccessState::CoinLock,
         Action::Buy, "120", true},
        {"video", song(17, [](MusicItemWrapper& e) { e.viedoNeeded = 1; e.coinPrice = 50; }), {}, 500, {},
         AccessState::VideoLock, Action::OpenWithVideo, "", false},
        {"stars", song(18, [](MusicItemWrapper& e) { e.minStar = 5; }), {.starCount = 3}, 0, {},
         AccessState::StarLock, Action::LockText, "داشتن 5 ستاره", true},
        {"crowns", song(19, [](MusicItemWrapper& e) { e.minCrown = 2; }), {}, 0, {}, AccessState::CrownLock,
         Action::LockText, "داشتن 2 تاج", true},
        {"cups", song(20, [](MusicItemWrapper& e) { e.minCup = 4; }), {.cupCount = 3}, 0, {}, AccessState::CupLock,
         Action::LockText, "داشتن 4 کاپ", true},
        {"diamonds", song(21, [](MusicItemWrapper& e) { e.minDiamond = 1; }), {}, 0, {},
         AccessState::DiamondLock, Action::LockText, "داشتن 1 الماس", true},
        {"stars reached", song(22, [](MusicItemWrapper& e) { e.minStar = 5; }), {.starCount = 5}, 0, {},
         AccessState::Downloadable, Action::Download, "", false},
        {"video-opened, still short of stars",
         song(40, [](MusicItemWrapper& e) { e.viedoNeeded = 1; e.minStar = 10; }), {.starCount = 4}, 0, {},
         AccessState::StarLock, Action::LockText, "داشتن 10 ستاره", true},
        {"locked while a chain runs", song(23, [](MusicItemWrapper& e) { e.coinPrice = 30; }), {}, 0, {true, 0.5F},
         AccessState::CoinLock, Action::Buy, "30", true},
    };
    for (const RowCase& c : cases) {
        const MusicRowState::Look look = MusicRowState::decide(c.entry, c.totals, c.coins, c.download);
        EXPECT_EQ(look.access, c.access) << c.what;
        EXPECT_EQ(look.action, c.action) << c.what;
        EXPECT_EQ(look.actionText, c.text) << c.what;
        EXPECT_EQ(look.dimmed, c.dimmed) << c.what;
        EXPECT_EQ(look.title, "Night Drive") << c.what;
        EXPECT_EQ(look.subtitle, "Synthwave") << c.what;
    }
    // Index 6 is the "coins" case with a price of 120, so inserting a case before it would shift
    // these checks. Owning 75 is too little, and exactly 120 is enough.
    EXPECT_FALSE(MusicRowState::decide(cases[6].entry, {}, 75, {}).affordable);
    EXPECT_TRUE(MusicRowState::decide(cases[6].entry, {}, 120, {}).affordable);
    // Free means that nothing is asked for the song; one with a price is not free, however few
    // coins the player has.
    EXPECT_TRUE(MusicRowState::decide(song(10), {}, 0, {}).free);
    EXPECT_FALSE(MusicRowState::decide(cases[6].entry, {}, 0, {}).free);
}

TEST(MusicRowState, TitlesTiersAndPreviewButtons) {
    struct TitleCase {
        const char* title;
        const char* shown;
        const char* subtitle;
    };
    // The title is cut at the hyphens and the parts are trimmed. The first becomes the title, the
    // second the subtitle, and a third, such as "2020", is dropped. Without a hyphen the subtitle
    // is empty, and a lone hyphen leaves both empty.
    for (const TitleCase& c : {TitleCase{"  باران - گروه شب -  2020", "باران", "گروه شب"},
                               TitleCase{"Solo", "Solo", ""}, TitleCase{"-", "", ""}, TitleCase{"", "", ""}}) {
        std::string title;
        std::string subtitle;
        MusicRowState::splitTitle(c.title, title, subtitle);
        EXPECT_EQ(title, c.shown) << c.title;
        EXPECT_EQ(subtitle, c.subtitle) << c.title;
    }

    struct TierCase {
        LevelCounts counts;
        Tier tier;
        std::int32_t gold;
    };
    // The highest reward with a count from 1 to 3 decides, in the order diamond, cup, crown, star.
    // In the first case there are no diamonds, so 2 cups win over 3 crowns; in the third, 3
    // diamonds win although there is no cup.
    const TierCase tiers[] = {
        {{.crownCount = 3, .cupCount = 2, .DiamondCount = 0, .starCount = 3}, Tier::Cup, 2},
        {{}, Tier::None, 0},
        {{.crownCount = 1, .DiamondCount = 3, .starCount = 3}, Tier::Diamond, 3},
        {{.starCount = 1}, Tier::Star, 1},
        {{.crownCount = 5, .starCount = 3}, Tier::Star, 3},  // a count beyond 3 is no tier row
    };
    for (const TierCase& c : tiers) {
        // Starts at a value no case expects, so the test notices if tierOf() leaves it unwritten,
        // even for the tier None, which must give 0.
        std::int32_t gold = -1;
        EXPECT_EQ(MusicRowState::tierOf(c.counts, gold), c.tier);
        EXPECT_EQ(gold, c.gold);
    }

    testing::ProgressStore store;
    MusicItemWrapper entry = song(30);
    EXPECT_EQ(MusicRowState::decide(entry, {}, 0, {}).preview, MusicRowState::PreviewButton::Play);
    entry.setIsPlayingPreview(true);
    EXPECT_EQ(MusicRowState::decide(entry, {}, 0, {}).preview, MusicRowState::PreviewButton::Pause);
    // The playing mark from above is not taken back here, and loading is what the button shows.
    entry.setIsDownloadingPreview(true);
    EXPECT_EQ(MusicRowState::decide(entry, {}, 0, {}).preview, MusicRowState::PreviewButton::Loading);
}

TEST(MusicRowState, CapCountdownCountsTheHoursInFull) {
    // Fractions of a second are cut off, so 3599.9 stays "59:59". The hours appear from 3600 on
    // and do not wrap into days: 90061 is 25 hours, 1 minute and 1 second. Negative times show as
    // zero.
    const std::pair<double, const char*> cases[] = {
        {3725, "01:02:05"}, {59.5, "00:59"}, {3599.9, "59:59"}, {3600, "01:00:00"},
        {86400, "24:00:00"}, {90061, "25:01:01"}, {0, "00:00"}, {-3, "00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeUtils::capCountdown(seconds), text) << seconds;
}

struct OfferCase {
    std::int32_t stars;
    std::int32_t cups;
    bool mediumLocked;
    bool hardLocked;
    std::string text;
};

// Medium needs 3 stars and hard needs 1 cup, each checked without regard to the other. More than
// that changes nothing, as the case with 5 stars and 2 cups shows.
TEST(DifficultyOffer, RequirementTextsNameWhatIsLocked) {
    // When both are locked, the text for medium comes first and the one for hard follows on a new
    // line.
    const std::string both = std::string(DifficultyOffer::kMediumNeeds) + "\n" + DifficultyOffer::kHardNeeds;
    const OfferCase cases[] = {
        {3, 1, false, false, ""},
        {5, 2, false, false, ""},
        {3, 0, false, true, DifficultyOffer::kHardNeeds},    // only hard locked: what hard needs
        {2, 1, true, false, DifficultyOffer::kMediumNeeds},  // only medium locked: what medium needs
        {0, 0, true, true, both},
        {2, 0, true, true, both},
    };
    for (const OfferCase& c : cases) {
        // The counts passed first are what the gold trophies are checked by further down, while
        // the two numbers after them are the stars and cups that open the difficulties.
        const DifficultyOffer offer({.cupCount = c.cups, .starCount = c.stars}, c.stars, c.cups);
        EXPECT_EQ(offer.mediumLocked(), c.mediumLocked) << c.stars << " stars " << c.cups << " cups";
        EXPECT_EQ(offer.hardLocked(), c.hardLocked) << c.stars << " stars " << c.cups << " cups";
        EXPECT_EQ(offer.requirementText(), c.text) << c.stars << " stars " << c.cups << " cups";
    }
    // The two sources differ on purpose: the counts hold 2 cups and a diamond, but 2 stars and 0
    // cups keep medium and hard locked. Stars and crowns still show their counts, and the cups and
    // diamonds show 0.
    const DifficultyOffer locked({.crownCount = 2, .cupCount = 2, .DiamondCount = 1, .starCount = 2}, 2, 0);
    EXPECT_EQ(locked.goldStars(), 2);
    EXPECT_EQ(locked.goldCrowns(), 2);
    EXPECT_EQ(locked.goldCups(), 0) << "medium's trophies stay grey while it is locked";
    EXPECT_EQ(locked.goldDiamonds(), 0);
    // With 3 stars and 2 cups both difficulties are open, and the same 2 cups and 1 diamond now
    // show in gold.
    const DifficultyOffer open({.crownCount = 3, .cupCount = 2, .DiamondCount = 1, .starCount = 3}, 3, 2);
    EXPECT_EQ(open.goldCups(), 2);
    EXPECT_EQ(open.goldDiamonds(), 1);
}

TEST(SongDownloadEvents, ListenersHearOnlyTheirSongAndLeaveWithTheirSubscription) {
    SongDownloadEvents events;
    std::vector<std::string> heard;
    // Each listener writes down its song and the event's number, so the order across both songs
    // ends up in one list.
    auto seven = events.subscribe(7, [&](SongDownloadEvents::Event event) {
        heard.push_back("7:" + std::to_string(static_cast<int>(event)));
        // A listener may tell another song while it is told.
        if (event == SongDownloadEvents::Event::Success) events.notify(8, SongDownloadEvents::Event::Fail);
    });
    auto eight = events.subscribe(8, [&](SongDownloadEvents::Event event) {
        heard.push_back("8:" + std::to_string(static_cast<int>(event)));
    });
    events.notify(7, SongDownloadEvents::Event::Progress);
    events.notify(7, SongDownloadEvents::Event::Success);
    // Nobody listens to song 9, so this adds nothing and is not an error.
    events.notify(9, SongDownloadEvents::Event::Fail);
    // Progress, Success and Fail have the numbers 0, 1 and 2. The last entry comes from the
    // notification sent inside the listener of song 7, after it had written its own.
    EXPECT_EQ(heard, (std::vector<std::string>{"7:0", "7:1", "8:2"}));
    // Cancelling removes only this listener: the next event for song 7 goes unheard, and the one
    // for song 8 remains subscribed.
    seven.cancel();
    events.notify(7, SongDownloadEvents::Event::Progress);
    EXPECT_EQ(heard.size(), 3U);
    EXPECT_EQ(events.listenerCount(7), 0U);
    EXPECT_EQ(events.listenerCount(8), 1U);
}

}  // namespace
}  // namespace beatfall
