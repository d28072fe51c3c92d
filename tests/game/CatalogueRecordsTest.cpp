// The catalogue entry, the category and the list wrapper they travel and are stored in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CategoryItem.h"
#include "game/FileDigest.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "game/RecordFormatError.h"

namespace beatfall {
namespace {

// The array under "unknownKey" must be passed over without an error, so a list may carry keys this
// reader does not know. Each field the text leaves out is then checked against the value the entry
// has by default.
TEST(CatalogueEntry, AnEntryWithOnlyAnIdReadsAsDownloadedIdleAndWithTheDefaultCeiling) {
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

// The text is compared whole with what toJson() writes, so it fixes the order of the keys, the
// compact form without spaces, the spelling of each key and the Persian title written as plain
// UTF-8, not as escapes. The ceiling 9000000000 is above 2147483647, so it comes back unchanged
// only if msl is held in 64 bits from reading through to writing.
TEST(CatalogueEntry, TravelsWithItsThirteenFieldsAndA64BitCeiling) {
    const std::string text =
        "{\"coinPrice\":50,\"id\":12,\"leaderboardId\":\"CgkI4ZqH8vYFEAIQBw\",\"metadataUrl\":\"https://c/12.txt\","
        "\"minCrown\":1,\"minCup\":2,\"minDiamond\":3,\"minScore\":1000,\"minStar\":4,\"msl\":9000000000,"
        "\"previewUrl\":\"https://c/p12.mp3\",\"title\":\"شب-زنده\",\"viedoNeeded\":1}";
    const MusicItemWrapper entry = MusicItemWrapper::fromJson(text);
    EXPECT_EQ(entry.msl, 9000000000);
    EXPECT_EQ(entry.title, "شب-زنده");
    EXPECT_EQ(entry.toJson(), text);
}

// The numbers are refused for not fitting their field, never rounded or wrapped: 2.5 is no whole
// number, 3000000000 is above the 32-bit limit of 2147483647, and 18446744073709551615 is above
// the signed 64-bit limit of 9223372036854775807. The last two cases fail before any key is looked
// at, so their fragments speak of the text as a whole.
TEST(CatalogueEntry, AValueOfTheWrongKindIsRefusedNamingTheKey) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    for (const Case& c : std::vector<Case>{
             {"{\"id\": \"7\"}", "\"id\" holds a string"},
             {"{\"coinPrice\": 2.5}", "\"coinPrice\""},
             {"{\"minStar\": 3000000000}", "\"minStar\""},
             {"{\"msl\": 18446744073709551615}", "\"msl\""},
             {"{\"title\": 5}", "\"title\" holds 5"},
             {"[1]", "not an object"},
             {"{\"id\": ", "not valid JSON"},
         }) {
        try {
            MusicItemWrapper::fromJson(c.text);
            // Reached only when fromJson() returned without throwing. An exception of another type
            // is not caught here and fails the test too.
            ADD_FAILURE() << c.text << " was read";
        } catch (const RecordFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << c.text << ": " << error.what();
        }
    }
    // Null is as good as absent.
    EXPECT_EQ(MusicItemWrapper::fromJson("{\"id\": 3, \"title\": null}").title, "");
}

// The published files' sizes and SHA-256s ride along as "files"; an entry without them writes as it always did.
TEST(CatalogueEntry, CarriesThePublishedFilesDigestsWhenTheListGivesThem) {
    // A SHA-256 is 32 bytes, which makes 64 hexadecimal digits.
    const std::string sha(64, 'a');
    // The keys run in alphabetical order up to "viedoNeeded", and "files" comes after them at the
    // end. Within it the level stands before the music, and the preview is left out, not written
    // as null.
    const std::string text =
        "{\"coinPrice\":0,\"id\":12,\"leaderboardId\":\"\",\"metadataUrl\":\"levels/12.txt\","
        "\"minCrown\":0,\"minCup\":0,\"minDiamond\":0,\"minScore\":0,\"minStar\":0,"
        "\"msl\":30000,\"previewUrl\":\"previews/12.mp3\",\"title\":\"\",\"viedoNeeded\":0,"
        "\"files\":{\"level\":{\"size\":120,\"sha256\":\"" +
        sha +
        "\"},"
        "\"music\":{\"size\":4000000,\"sha256\":\"" +
        sha + "\"}}}";
    const MusicItemWrapper entry = MusicItemWrapper::fromJson(text);
    // An ASSERT, because the lines below reach through both digests and must not run when one of
    // them is absent.
    ASSERT_TRUE(entry.files.level && entry.files.music);
    EXPECT_EQ(entry.files.level->size, 120);
    EXPECT_EQ(entry.files.music->sha256, sha);
    EXPECT_FALSE(entry.files.preview) << "a file the list does not give stays unknown";
    EXPECT_EQ(entry.toJson(), text);

    // Taking only the digests away shows two things: the "files" key is dropped altogether when
    // nothing is known, and sameRecordAs() counts the digests, so a list that gains or changes
    // them yields a different record.
    MusicItemWrapper plain = entry;
    plain.files = {};
    EXPECT_EQ(plain.toJson().find("files"), std::string::npos);
    EXPECT_FALSE(plain.sameRecordAs(entry));
    // Upper-case digits read as the same digest.
    std::string upper = text;
    // find() stops at the first run of digits, which is the level's, so only that digest turns
    // upper-case. Reading brings it back to lower-case, which lets digests be compared as plain
    // strings.
    upper.replace(upper.find(sha), sha.size(), std::string(64, 'A'));
    EXPECT_EQ(MusicItemWrapper::fromJson(upper).files.level->sha256, sha);
}

TEST(CatalogueEntry, AFileDigestThatIsNotOneIsRefused) {
    // In turn: no object at all, an array in place of a file's object, a size without its SHA-256,
    // a negative size beside a digest of two digits, and a digest that is not hexadecimal. One bad
    // file refuses the whole entry; it does not merely read as unknown.
    for (const char* files : {R"("files": 5)", R"("files": {"music": []})", R"("files": {"music": {"size": 10}})",
                              R"("files": {"level": {"size": -1, "sha256": "00"}})",
                              R"("files": {"preview": {"size": 1, "sha256": "xyz"}})"}) {
        EXPECT_THROW(MusicItemWrapper::fromJson(std::string("{\"id\": 3, ") + files + "}"), RecordFormatError) << files;
    }
    // As with the title, null counts as absent and leaves all the digests unknown.
    EXPECT_TRUE(MusicItemWrapper::fromJson(R"({"id": 3, "files": null})").files.empty());
}

TEST(FileDigest, TellsAFileCutShortOrAlteredFromThePublishedOne) {
    const FileDigest published = FileDigest::ofBytes("the published bytes");
    EXPECT_EQ(FileDigest::ofBytes("").sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(published.mismatchOf(FileDigest::ofBytes("the published bytes")), "");
    // The size is reported ahead of the digest, though both differ here: "the published" is 3 + 1
    // + 9 = 13 bytes, and " bytes" adds 6 to make 19.
    EXPECT_EQ(published.mismatchOf(FileDigest::ofBytes("the published")), "it is 13 bytes, the song list gives 19");
    // Changing the case of letters keeps the length at 19 bytes, so only the SHA-256 can tell the
    // two apart.
    EXPECT_EQ(published.mismatchOf(FileDigest::ofBytes("the PUBLISHED bytes")),
              "its SHA-256 is not the one the song list gives");
}

TEST(CatalogueEntry, AnAdRowCarriesItsAd) {
    auto ad = std::make_shared<const NativeAd>(NativeAd{"ad-1", "placement", "House song"});
    const MusicItemWrapper row(ad);
    EXPECT_EQ(row.id, MusicItemWrapper::kAdRowId);
    // Comparing shared pointers compares addresses, so the row must hand back the very ad it was
    // given, not an equal copy.
    EXPECT_EQ(row.getNativeAdResponseId(), ad);
}

TEST(ListWrapper, ReadsAndWritesTheItemsArray) {
    const std::vector<CategoryItem> categories{{"1", "پاپ", "https://c/i1.png", "https://c/l1.json"},
                                               {"2", "Rock", "", ""}};
    EXPECT_EQ(JsonHelper::ToJson(categories, false),
              "{\"Items\":[{\"id\":\"1\",\"name\":\"پاپ\",\"icon\":\"https://c/i1.png\",\"musicList\":\"https://c/"
              "l1.json\"},{\"id\":\"2\",\"name\":\"Rock\",\"icon\":\"\",\"musicList\":\"\"}]}");
    // The indented form must read back to the same list as the compact one, and the Persian name
    // has to survive both ways.
    EXPECT_EQ(JsonHelper::FromJson<CategoryItem>(JsonHelper::ToJson(categories, true)), categories);
    EXPECT_EQ(JsonHelper::FromJson<CategoryItem>(" {\n\t\"Items\" : [ ] } "), std::vector<CategoryItem>{});
    EXPECT_EQ(JsonHelper::ToJson(std::vector<CategoryItem>{}, true), "{\n    \"Items\": []\n}");
}

TEST(ListWrapper, RefusesWhatIsNotAList) {
    // An empty list is fine, but a missing "Items" is not, nor is an element that is no object.
    // The last case has a number where a category's id must be a string; it is not converted to
    // "1".
    for (const char* text : {"", "[]", "{}", "{\"Items\": {}}", "{\"Items\": [1]}", "{\"Items\": [{\"id\": 1}]}"}) {
        EXPECT_THROW(JsonHelper::FromJson<CategoryItem>(text), RecordFormatError) << text;
    }
}

}  // namespace
}  // namespace beatfall
