// A song row bound to entries on a screen of the deterministic backend: what it shows, how it opens songs with
// coins and videos, and how it follows its own song's download and cover while it is recycled.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ScriptedSongDownloads.h"
#include "ads/rules/AdFrequencyCap.h"
#include "ads/rules/MyRewardedAdLoader.h"
#include "catalogue/MyListItem.h"
#include "catalogue/rules/UnlockRules.h"
#include "economy/rules/HeartUtils.h"
#include "engine/storage/PreferenceStore.h"
#include "screens/MusicRowLayout.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScriptedRewardedVideoService.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

// The smallest whole PNG the check accepts: signature, a 1×1 header, one data chunk and the end.
std::string tinyPng() {
    // The 8 is the length of the PNG signature: one high byte, "PNG" and four control bytes.
    // Everything appended after it goes through the chunk helper.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Appends one PNG chunk in the order the format fixes: length, type, data, CRC. The length
    // counts the data alone, so IEND with no data gets four zero bytes. The lambda captures png by
    // reference, so the order of the calls is the order of the chunks in the file.
    auto chunk = [&](const char* type, const std::string& data) {
        const auto length = static_cast<std::uint32_t>(data.size());
        // Writes the length with its highest byte first, as PNG stores numbers. The shift binds
        // tighter than the mask, so a length of 13 goes out as 00 00 00 0D.
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>(length >> shift & 0xFF));
        png += type;
        png += data;
        png += std::string(4, '\0');  // CRC, not read by the check
    };
    // The explicit 13 is required: the data starts with a zero byte, and a string built from the
    // bare literal would end there and be empty. The bytes are width 1, height 1, bit depth 8,
    // colour type 6 and three zero settings.
    chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x06\0\0\0", 13));
    chunk("IDAT", std::string("\x78\x9c\x63\x00\x01\x00\x00\x05\x00\x01", 10));
    chunk("IEND", "");
    return png;
}

// Replaces a file that is already there. The stream is a temporary, so it is flushed and closed at
// the end of the statement, and the bytes are on disk before the row looks for them.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class MyListItemTest : public ::testing::Test {
protected:
    // The initializer reads the harness's data directory, so harness has to stay declared ahead of
    // downloads. The screen is registered before it is loaded, and its builder is what sets item,
    // which the tests then use without a null check.
    MyListItemTest() : downloads(harness.dataDir().path() / "images") {
        harness.engine().screens().registerScreen("list",
                                                  ScreenDefinition{{}, [this](Scene& scene) {
                                                                       Node& row = scene.canvas().addChild("Row");
                                                                       MusicRowLayout::Bindings bindings;
                                                                       bindings.downloads = &downloads;
                                                                       bindings.unlockSongPlacement = "unlockSong";
                                                                       bindings.adService = &ads;
                                                                       item = &MusicRowLayout::build(row, bindings);
                                                                   }});
        harness.loadScreen("list");
        MyRewardedAdLoader::install(&videos, [this](std::string_view text) { videoToasts.emplace_back(text); });
    }

    // With the default price and video count the song is free, so its row goes straight to the
    // download button. The " - " in the title matters: the row splits it there into title and
    // subtitle, "Song 5" and "Band" for id 5.
    static MusicItemWrapper song(std::int32_t id, std::int32_t coinPrice = 0, std::int32_t video = 0) {
        MusicItemWrapper entry;
        entry.id = id;
        entry.title = "Song " + std::to_string(id) + " - Band";
        entry.coinPrice = coinPrice;
        entry.viedoNeeded = video;
        entry.setMusicDownloaded(false);
        return entry;
    }

    // The one action view showing, by its name.
    std::string shownAction() const {
        // Names are joined with "+", so two views left on together give something like
        // "Buy+Download" and fail a comparison with a single name. With none showing the result is
        // empty.
        std::string shown;
        for (Node* view : {item->_download_button, item->_start_button, item->_buy_button, item->_open_with_video_btn,
                           item->lockText}) {
            if (view->activeSelf()) shown += (shown.empty() ? "" : "+") + view->name();
        }
        return shown;
    }
    std::string toast() { return harness.engine().platform().toastText(); }

    testing::ScreenHarness harness;
    testing::ScriptedSongDownloads downloads;
    ScriptedRewardedVideoService videos;
    ScriptedNativeAdService ads;
    std::vector<std::string> videoToasts;
    // Not owned here. One row serves the whole test, so each further setData recycles it just as a
    // scrolling list would.
    MyListItem* item = nullptr;
};

TEST_F(MyListItemTest, EachRowKindShowsItsOwnPanel) {
    // A single row is taken through song, header, ad, waiting and song again, so each step also
    // shows that the panel of the step before is switched off.
    item->setData(song(5, 120));
    EXPECT_TRUE(item->_musicItemPanel->activeSelf());
    EXPECT_EQ(shownAction(), "Buy");
    EXPECT_EQ(item->_buy_button_coins_count->label->text, "۱۲۰");
    EXPECT_EQ(item->_title->label->text, "Song 5");
    EXPECT_EQ(item->_subTtitle->label->text, "Band");
    EXPECT_FLOAT_EQ(item->_coverBg->alpha, MyListItem::kDimmedCover);

    item->setNotDownloadHeader();
    EXPECT_FALSE(item->_musicItemPanel->activeSelf());
    EXPECT_TRUE(item->_not_downloade_header->activeSelf());
    // Turning into a header also drops the bound song, so nothing can still act on song 5 through
    // this row.
    EXPECT_FALSE(item->cerrentMusicItem().has_value());

    item->setAd(std::make_shared<NativeAd>(
        NativeAd{.id = "A", .title = "آهنگ تازه", .callToAction = "ببین", .iconUrl = "shape:star"}));
    EXPECT_TRUE(item->_adPanel->activeSelf());
    EXPECT_FALSE(item->_not_downloade_header->activeSelf());
    EXPECT_EQ(item->_adPanel_title->label->text, "آهنگ تازه");
    EXPECT_EQ(item->_adPanel_image->sprite->outline, "star");

    // True stands for a failed load, with the retry button in place of the progress; false puts
    // the row back to loading.
    item->setWaiting(true);
    EXPECT_TRUE(item->_waitingPanel_retry->activeSelf());
    EXPECT_FALSE(item->_waitingPanel_progress->activeSelf());
    EXPECT_EQ(item->_waitingPanel_text->label->text, MyListItem::kFailedText);
    item->setWaiting(false);
    EXPECT_EQ(item->_waitingPanel_text->label->text, MyListItem::kLoadingText);

    item->setData(song(6));
    EXPECT_EQ(shownAction(), "Download");
    EXPECT_TRUE(item->free->activeSelf());
    EXPECT_FALSE(item->_adPanel->activeSelf());
}

// A tap on the ad's texts or picture is the ad's click; a row recycled for another ad reports to that one.
// What a locked row needs reads in Persian digits, for each trophy, with the player's totals short of it.
TEST_F(MyListItemTest, ALockedRowSaysWhatItNeedsInPersianDigits) {
    // All totals are zero, so every need in the table is out of reach. The row keeps only a
    // pointer to this local, which is why it is cleared at the end of the test.
    const LevelCounts totals{};
    item->allMusicLevelCounts = &totals;
    struct Case {
        // A pointer to member lets one loop set a different need on each entry while the other
        // needs stay as song() left them.
        std::int32_t MusicItemWrapper::*need;
        std::int32_t count;
        const char* text;
    };
    const Case cases[] = {{&MusicItemWrapper::minStar, 6, "داشتن ۶ ستاره"},
                          {&MusicItemWrapper::minCrown, 12, "داشتن ۱۲ تاج"},
                          {&MusicItemWrapper::minCup, 3, "داشتن ۳ کاپ"},
                          {&MusicItemWrapper::minDiamond, 10, "داشتن ۱۰ الماس"}};
    std::int32_t id = 20;
    for (const Case& c : cases) {
        MusicItemWrapper entry = song(id++);
        entry.*c.need = c.count;
        item->setData(entry);
        EXPECT_EQ(shownAction(), "LockText") << c.text;
        EXPECT_EQ(item->lockText->label->text, c.text);
    }
    item->allMusicLevelCounts = nullptr;
}

TEST_F(MyListItemTest, AnAdRowReportsItsTapsToTheAdItShows) {
    item->node().position = {0, 0};
    item->setAd(std::make_shared<NativeAd>(
        NativeAd{.id = "A", .title = "قلب تمام شد؟", .callToAction = "فروشگاه", .iconUrl = "shape:heart"}));
    harness.tap(harness.screenOfNode(*item->_adPanel_btnTitle));
    item->setAd(std::make_shared<NativeAd>(
        NativeAd{.id = "B", .title = "آهنگ تازه", .callToAction = "ببین", .iconUrl = "shape:star"}));
    harness.tap(harness.screenOfNode(*item->_adPanel_image));
    harness.tap(harness.screenOfNode(*item->_adPanel_title));
    // One click for each tap, in order. A row that kept the first ad it was bound to would report
    // A three times.
    EXPECT_EQ(ads.clicks(), (std::vector<std::string>{"A", "B", "B"}));
    item->setAd(nullptr);
    EXPECT_FALSE(item->_adPanel->activeSelf()) << "without an ad the row shows nothing";
    EXPECT_FALSE(item->_musicItemPanel->activeSelf());
}

TEST_F(MyListItemTest, CoinsOpenTheSongOnlyWhenThereAreEnough) {
    HeartUtils::increaseCoin(75);
    item->setData(song(7, 100));
    item->onUnlouckWithCoinClicked();
    // The toast names the shortfall, not the price: 100 - 75 = 25.
    EXPECT_EQ(toast(), "۲۵ سکه کم دارید");
    EXPECT_EQ(HeartUtils::getCoinCount(), 75);
    // This song(7) is built with no price and still counts as locked, so the check looks for a
    // recorded unlock and not at the price.
    EXPECT_FALSE(UnlockRules::isUnlocked(song(7)));

    HeartUtils::increaseCoin(50);
    // No new setData is needed after the coins arrive, because the balance is read at the click.
    // 75 + 50 = 125 covers the 100 and leaves 25.
    item->onUnlouckWithCoinClicked();
    EXPECT_EQ(toast(), MyListItem::kUnlocked);
    EXPECT_EQ(HeartUtils::getCoinCount(), 25);
    EXPECT_TRUE(UnlockRules::isUnlocked(song(7)));
    EXPECT_EQ(shownAction(), "Download");
    item->onUnlouckWithCoinClicked();
    EXPECT_EQ(HeartUtils::getCoinCount(), 25) << "an open song costs nothing more";
}

// The video closes after the row was recycled for another song: the song that was tapped opens, not the one shown.
TEST_F(MyListItemTest, AVideoUnlockIsWrittenForTheSongThatWasTapped) {
    videos.scriptOutcome(RewardedVideoOutcome::WatchedToEnd);
    item->setData(song(8, 0, 1));
    EXPECT_EQ(shownAction(), "Video");
    EXPECT_EQ(item->_open_with_video_btn_title->label->text, MyListItem::kOpenWithVideo);
    item->onUnlouckWithVideoClicked();
    EXPECT_FALSE(item->_open_with_video_btn_title->activeSelf()) << "busy while the video plays";
    item->setData(song(9, 0, 1));
    // The close is held back until released here, which leaves room to recycle the row in between.
    // ASSERT stops the test if no close was pending, since the checks below would then mean
    // nothing.
    ASSERT_TRUE(videos.closes().releaseNext());
    EXPECT_TRUE(UnlockRules::isUnlocked(song(8)));
    EXPECT_FALSE(UnlockRules::isUnlocked(song(9)));
    EXPECT_TRUE(item->_open_with_video_btn_title->activeSelf());
    EXPECT_EQ(item->cerrentMusicItem()->id, 9);

    // The reward counted against the cap: the next video waits, and the button counts the wait down.
    EXPECT_FALSE(item->canLoadAd());
    EXPECT_GT(item->adLimitRemainingTimeLeft(), 500);
    const std::string before = item->_open_with_video_btn_title->label->text;
    // Sizes are in bytes: a Persian digit takes two in UTF-8, so four digits and a colon make 9,
    // while an hours form would make 14. This checks the shape without fixing the time.
    EXPECT_EQ(before.size(), std::string("۰۰:۰۰").size()) << before;  // MM:SS, in Persian digits
    item->onUnlouckWithVideoClicked();
    EXPECT_EQ(videos.requests().size(), 1U) << "no video while capped";
    // A little over a second, so the shown seconds must change at least once.
    harness.runFor(1.1);
    EXPECT_NE(item->_open_with_video_btn_title->label->text, before);
}

TEST_F(MyListItemTest, NoVideoLeavesTheSongLockedWithTheToast) {
    item->setData(song(10, 0, 1));
    item->onUnlouckWithVideoClicked();  // nothing scripted: no video
    EXPECT_EQ(toast(), MyListItem::kTryAgain);
    EXPECT_FALSE(UnlockRules::isUnlocked(song(10)));
    // The busy state has to be undone on failure too, or the button could not be tried again.
    EXPECT_TRUE(item->_open_with_video_btn_title->activeSelf());
    EXPECT_FALSE(item->_open_with_video_btn_progress->activeSelf());
}

TEST_F(MyListItemTest, ADayLongCapCountsTheHoursInFull) {
    harness.engine().preferences().setString("configDATA", R"({"adLimitIn24Hour": 1, "heart60Price": 1200})");
    // -1 is the answer while no wait applies. Checking it first proves that the wait below comes
    // from the single counted video reaching the limit of 1.
    ASSERT_FLOAT_EQ(AdFrequencyCap::canLoadAd(), -1.0F);
    AdFrequencyCap::increaseAdCount();
    item->setData(song(11, 0, 1));
    const std::string title = item->_open_with_video_btn_title->label->text;
    // A second may pass between counting and binding, so both 24:00:00 and 23:59:59 are accepted.
    EXPECT_TRUE(title == "۲۴:۰۰:۰۰" || title == "۲۳:۵۹:۵۹") << title;
}

// A video watched elsewhere (the store's free coins) while the game was in the background: the row asks the cap
// again when the player comes back.
TEST_F(MyListItemTest, ComingBackToTheGameAsksTheCapAgain) {
    item->setData(song(15, 0, 1));
    ASSERT_EQ(item->_open_with_video_btn_title->label->text, MyListItem::kOpenWithVideo);
    AdFrequencyCap::increaseAdCount();
    harness.backend().step();
    // A frame alone does not refresh the title; only the regained focus below does.
    EXPECT_EQ(item->_open_with_video_btn_title->label->text, MyListItem::kOpenWithVideo);
    harness.engine().input().gainFocus();
    harness.backend().step();
    EXPECT_FALSE(item->canLoadAd());
    // Only the minutes are compared, cut by byte length, because the seconds depend on the running
    // clock.
    EXPECT_EQ(item->_open_with_video_btn_title->label->text.substr(0, std::string("۰۹:").size()), "۰۹:");
}

TEST_F(MyListItemTest, TheRowFollowsItsOwnSongsDownloadOnly) {
    item->setData(song(12));
    item->onDownloadClik();
    EXPECT_EQ(downloads.started, std::vector<std::int32_t>{12});
    // The lock text doubles as the progress display while a song downloads.
    EXPECT_EQ(shownAction(), "LockText");
    EXPECT_EQ(item->lockText->label->text, "۰%");
    downloads.moveOn(12, 0.5F);
    EXPECT_EQ(item->lockText->label->text, "۵۰%");
    item->onDownloadClik();
    EXPECT_EQ(downloads.started.size(), 1U) << "a running chain is not started again";

    // Recycled for another song while song 12 downloads: 12's news no longer reaches the row.
    item->setData(song(13));
    // The row must unsubscribe when recycled, not merely ignore the news; otherwise listeners
    // would pile up as the list scrolls.
    EXPECT_EQ(downloads.events.listenerCount(12), 0U);
    downloads.moveOn(12, 0.9F);
    EXPECT_EQ(shownAction(), "Download");
    item->setData(song(12));
    EXPECT_EQ(item->lockText->label->text, "۹۰%") << "the progress is read from the downloads, by song id";
    downloads.finish(12);
    EXPECT_EQ(shownAction(), "Start");
    EXPECT_FALSE(item->free->activeSelf()) << "a downloaded song is not marked free";

    item->setData(song(14));
    item->onDownloadClik();
    downloads.fail(14);
    EXPECT_EQ(shownAction(), "Download") << "a failed chain offers the download again";
}

TEST_F(MyListItemTest, ACoverThatDoesNotDecodeIsDeletedAndFetchedAgain) {
    const auto cover = [&](std::int32_t id) { return downloads.coverPath(id); };
    // The file is written before the bind because setData looks for the cover then; a good one is
    // shown with no fetch.
    writeFile(cover(20), tinyPng());
    item->setData(song(20));
    EXPECT_TRUE(item->_cover->activeSelf());
    EXPECT_EQ(item->_cover->sprite->image, cover(20).string());
    EXPECT_TRUE(downloads.coverFetches.empty());

    writeFile(cover(21), "<html>captive portal</html>");
    item->setData(song(21));
    EXPECT_FALSE(std::filesystem::exists(cover(21))) << "the bad file is dropped";
    EXPECT_EQ(downloads.coverFetches, std::vector<std::int32_t>{21});
    EXPECT_FALSE(item->_cover->activeSelf());
    EXPECT_TRUE(item->notLoadedTexture->activeSelf());
    // The server sends a bad cover again: dropped, and not fetched in a loop.
    writeFile(cover(21), tinyPng().substr(0, 30));
    // Those 30 bytes hold the signature and header data, 8 + 4 + 4 + 13 = 29, plus one CRC byte.
    // The start looks like a PNG, but the image data and end chunk are missing.
    downloads.events.notify(21, SongDownloadEvents::Event::CoverReady);
    EXPECT_FALSE(std::filesystem::exists(cover(21)));
    EXPECT_EQ(downloads.coverFetches.size(), 1U);

    // A cover arriving for the row's earlier song does not replace the one it shows now.
    item->setData(song(22));
    EXPECT_EQ(downloads.coverFetches.back(), 22);
    writeFile(cover(21), tinyPng());
    // The file for 21 is valid this time, so only the song id of the event keeps it off the row.
    downloads.events.notify(21, SongDownloadEvents::Event::CoverReady);
    EXPECT_FALSE(item->_cover->activeSelf());
    writeFile(cover(22), tinyPng());
    downloads.events.notify(22, SongDownloadEvents::Event::CoverReady);
    EXPECT_TRUE(item->_cover->activeSelf());
    EXPECT_EQ(item->_cover->sprite->image, cover(22).string());
}

}  // namespace
}  // namespace beatfall
