// The catalogue entry, the category and the list wrapper they travel and are stored in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CategoryItem.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "game/RecordFormatError.h"

namespace beatfall {
namespace {

TEST(CatalogueEntry, AnEntryWithOnlyAnIdReadsAsDownloadedIdleAndWithTheDefaultCeiling) {
    // The unknown key holds an array to show that such keys are skipped whatever their value is.
    const MusicItemWrapper entry = MusicItemWrapper::fromJson("{\"id\": 7, \"unknownKey\": [1, 2]}");
    EXPECT_EQ(entry.id, 7);
    EXPECT_TRUE(entry.isMusicDownloaded());
    EXPECT_FLOAT_EQ(entry.getDownloadProgress(), -1.0F);
    EXPECT_EQ(entry.msl, 30000);
    EXPECT_EQ(entry.coinPrice, 0);
    EXPECT_EQ(entry.title, "");
    EXPECT_FALSE(entry.isPlayingPreviewNow());
    EXPECT_EQ(entry.getLevel(), LevelCounts{});
}

TEST(CatalogueEntry, TravelsWithItsThirteenFieldsAndA64BitCeiling) {
    // The keys are in alphabetical order without spaces, since the last check compares text:
    // order, the spelling viedoNeeded, spacing and unescaped UTF-8 all count. The msl of
    // 9000000000 exceeds 2147483647, so a 32-bit field would lose it.
    const std::string text =
        "{\"coinPrice\":50,\"id\":12,\"leaderboardId\":\"CgkI4ZqH8vYFEAIQBw\",\"metadataUrl\":\"https://c/12.txt\","
        "\"minCrown\":1,\"minCup\":2,\"minDiamond\":3,\"minScore\":1000,\"minStar\":4,\"msl\":9000000000,"
        "\"previewUrl\":\"https://c/p12.mp3\",\"title\":\"شب-زنده\",\"viedoNeeded\":1}";
    const MusicItemWrapper entry = MusicItemWrapper::fromJson(text);
    EXPECT_EQ(entry.msl, 9000000000);
    EXPECT_EQ(entry.title, "شب-زنده");
    EXPECT_EQ(entry.toJson(), text);
}

TEST(CatalogueEntry, AValueOfTheWrongKindIsRefusedNamingTheKey) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // 3000000000 is above the int maximum of 2147483647, and 18446744073709551615 is above the
    // signed 64-bit maximum of 9223372036854775807. The last two texts fail as a whole, before any
    // key is looked at, so their fragments name none.
    for (const Case& c : std::vector<Case>{
             {"{\"id\": \"7\"}", "\"id\" holds a string"},
             {"{\"coinPrice\": 2.5}", "\"coinPrice\""},
             {"{\"minStar\": 3000000000}", "\"minStar\""},
             {"{\"msl\": 18446744073709551615}", "\"msl\""},
             {"{\"title\": 5}", "\"title\" holds 5"},
             {"[1]", "not an object"},
             {"{\"id\": ", "not valid JSON"},
         }) {
        // A plain try block instead of EXPECT_THROW, because the message is examined too. An
        // exception of another type is not caught here and fails the test.
        try {
            MusicItemWrapper::fromJson(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const RecordFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << c.text << ": " << error.what();
        }
    }
    // Null is as good as absent.
    EXPECT_EQ(MusicItemWrapper::fromJson("{\"id\": 3, \"title\": null}").title, "");
}

TEST(CatalogueEntry, AnAdRowCarriesItsAd) {
    auto ad = std::make_shared<const NativeAd>(NativeAd{"ad-1", "placement", "House song"});
    const MusicItemWrapper row(ad);
    EXPECT_EQ(row.id, MusicItemWrapper::kAdRowId);
    // Compares shared pointers, so the row must hold the very same ad object and not an equal
    // copy.
    EXPECT_EQ(row.getNativeAdResponseId(), ad);
}

TEST(ListWrapper, ReadsAndWritesTheItemsArray) {
    const std::vector<CategoryItem> categories{{"1", "پاپ", "https://c/i1.png", "https://c/l1.json"},
                                               {"2", "Rock", "", ""}};
    // Here the keys follow the order id, name, icon, musicList and are not sorted, and empty
    // strings are written out instead of being left out.
    EXPECT_EQ(JsonHelper::ToJson(categories, false),
              "{\"Items\":[{\"id\":\"1\",\"name\":\"پاپ\",\"icon\":\"https://c/i1.png\",\"musicList\":\"https://c/"
              "l1.json\"},{\"id\":\"2\",\"name\":\"Rock\",\"icon\":\"\",\"musicList\":\"\"}]}");
    // The indented form must parse back to equal items, so the flag affects only the layout.
    EXPECT_EQ(JsonHelper::FromJson<CategoryItem>(JsonHelper::ToJson(categories, true)), categories);
    EXPECT_EQ(JsonHelper::FromJson<CategoryItem>(" {\n\t\"Items\" : [ ] } "), std::vector<CategoryItem>{});
    EXPECT_EQ(JsonHelper::ToJson(std::vector<CategoryItem>{}, true), "{\n    \"Items\": []\n}");
}

TEST(ListWrapper, RefusesWhatIsNotAList) {
    // In turn: no JSON at all, a bare array without the wrapper, a missing Items, Items that is no
    // array, an element that is no object, and a number where the id must be a string.
    for (const char* text : {"", "[]", "{}", "{\"Items\": {}}", "{\"Items\": [1]}", "{\"Items\": [{\"id\": 1}]}"}) {
        EXPECT_THROW(JsonHelper::FromJson<CategoryItem>(text), RecordFormatError) << text;
    }
}

}  // namespace
}  // namespace beatfall
