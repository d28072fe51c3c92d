/*
 * Pins down the JSON form of a level in both directions. Writing is compared with exact text, and
 * what is written must read back as an equal level. Reading is lenient about key order, unknown
 * keys and missing values, but strict about kinds and ranges: a table of faulty texts must each
 * raise a LevelFormatError whose message names the fault.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "level/rules/LevelFormatError.h"
#include "level/rules/MusicItem.h"
#include "level/rules/MusicItemListData.h"

namespace beatfall {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Gives each field a value that differs from its default and from the other fields, so a key that
// is dropped or swapped with another shows up in the comparison. It also carries a repeated beat,
// both int32 limits, and a title with quotes, a backslash and non-ASCII letters.
MusicItem everyFieldSet() {
    return {.base1List = {1, 2},
            .base2List = {3},
            .base3List = {4},
            .beatList = {5, 5},
            .changeColorFastList = {6},
            .changeColorSlowList = {7},
            .doubleLongBeatList = {8, 9},
            .endTime = 10,
            .id = 11,
            .longBeatList = {12, 13},
            .musicUrl = "http://127.0.0.1/musics/11.mp3",
            .primarryStarterBeat = {std::numeric_limits<int32_t>::min()},
            .secondryStarterBeat = {std::numeric_limits<int32_t>::max()},
            .title = "say \"hi\" \\ آهنگ"};
}

TEST(MusicItemJson, WritesTheKeysInDeclaredOrderWithoutWhiteSpace) {
    EXPECT_EQ(everyFieldSet().toJson(),
              R"({"base1List":[1,2],"base2List":[3],"base3List":[4],"beatList":[5,5],"changeColorFastList":[6],)"
              R"("changeColorSlowList":[7],"doubleLongBeatList":[8,9],"endTime":10,"id":11,"longBeatList":[12,13],)"
              R"("musicUrl":"http://127.0.0.1/musics/11.mp3","primarryStarterBeat":[-2147483648],)"
              R"("secondryStarterBeat":[2147483647],"title":"say \"hi\" \\ آهنگ"})");
    // Empty fields are still written: lists as [], numbers as 0 and texts as "", so no key is left
    // out.
    EXPECT_EQ(MusicItem{}.toJson(),
              R"({"base1List":[],"base2List":[],"base3List":[],"beatList":[],"changeColorFastList":[],)"
              R"("changeColorSlowList":[],"doubleLongBeatList":[],"endTime":0,"id":0,"longBeatList":[],)"
              R"("musicUrl":"","primarryStarterBeat":[],"secondryStarterBeat":[],"title":""})");
}

TEST(MusicItemJson, TutorialStartsWithBase1ListAndEndsWithTitle) {
    const std::string json = MusicItemListData::getTutorialMusic("آموزش").toJson();
    EXPECT_THAT(json, StartsWith(R"({"base1List":[7866,10760,)"));
    EXPECT_THAT(json, EndsWith(R"("title":"آموزش"})"));
}

TEST(MusicItemJson, RoundTripsEveryField) {
    const MusicItem tutorial = MusicItemListData::getTutorialMusic("آموزش");
    EXPECT_EQ(MusicItem::fromJson(tutorial.toJson()), tutorial);
    EXPECT_EQ(MusicItem::fromJson(everyFieldSet().toJson()), everyFieldSet());
}

TEST(MusicItemJson, WritesBadUtf8InATitleAsReplacementCharacters) {
    // The byte FF cannot occur in UTF-8. The literal is split because a hex escape takes in every
    // hex digit that follows, and b is one, so "\xFFb" would be read as a single oversized
    // character.
    MusicItem level;
    level.title =
        "a\xFF"
        "b";
    const std::string json = level.toJson();
    // EF BF BD is U+FFFD, the replacement character. The neighbours a and b must survive, so just
    // the bad byte is replaced and writing does not throw.
    EXPECT_THAT(json, HasSubstr("\"title\":\"a\xEF\xBF\xBD"
                                "b\""));
    // The original byte is gone after a round trip. Bad UTF-8 is mended only on writing; in a text
    // being read it is refused, as the BadUtf8 row below shows.
    EXPECT_EQ(MusicItem::fromJson(json).title,
              "a\xEF\xBF\xBD"
              "b");
}

TEST(MusicItemJson, ReadsAnyKeyOrderAndIgnoresUnknownKeys) {
    // The beatList nested inside "extra" must not be taken for the level's own, and the fraction
    // 3.5 does no harm because nothing reads "version".
    const MusicItem level = MusicItem::fromJson(R"( {
        "title": "T", "extra": {"beatList": [99], "deep": [[1], {"a": null}]},
        "beatList": [100, 200], "id": -2, "version": 3.5,
        "longBeatList": [300, 400], "endTime": 2400, "musicUrl": "u"
    } )");
    EXPECT_EQ(level, (MusicItem{.beatList = {100, 200},
                                .endTime = 2400,
                                .id = -2,
                                .longBeatList = {300, 400},
                                .musicUrl = "u",
                                .title = "T"}));
}

TEST(MusicItemJson, LeavesAbsentAndNullKeysEmpty) {
    EXPECT_EQ(MusicItem::fromJson("{}"), MusicItem{});
    // A null counts as an absent key, whatever the field's kind, and does not stop the keys after
    // it from being read.
    EXPECT_EQ(MusicItem::fromJson(R"({"beatList":null,"title":null,"id":null,"endTime":7})"), MusicItem{.endTime = 7});
}

struct BadJsonCase {
    const char* name;
    const char* text;
    const char* named;  // what the message must mention
};

class BadJson : public ::testing::TestWithParam<BadJsonCase> {};

TEST_P(BadJson, ThrowsALevelFormatErrorNamingTheFault) {
    try {
        // The result is dropped because only the throw matters. An exception of another type would
        // pass the catch below, and GoogleTest would report it as a failure.
        MusicItem::fromJson(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const LevelFormatError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().named));
        EXPECT_THAT(error.what(), Not(HasSubstr("json.exception"))) << "the message is ours, not the reader's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadJson,
    ::testing::Values(BadJsonCase{"Empty", "", "not valid"}, BadJsonCase{"NotJson", "beatList", "not valid"},
                      BadJsonCase{"Truncated", R"({"beatList":[1,)", "not valid"},
                      BadJsonCase{"TrailingText", R"({"id":1} x)", "not valid"},
                      BadJsonCase{"BadUtf8", "{\"title\":\"\xFF\"}", "not valid"},
                      BadJsonCase{"Array", "[1,2]", "not an object"}, BadJsonCase{"Number", "5", "not an object"},
                      BadJsonCase{"Text", R"("level")", "not an object"},
                      BadJsonCase{"FractionInList", R"({"beatList":[1,2.5]})", "\"beatList\" entry 1"},
                      BadJsonCase{"TextInList", R"({"longBeatList":["1"]})", "\"longBeatList\" entry 0"},
                      BadJsonCase{"ListInList", R"({"base2List":[[1]]})", "\"base2List\" entry 0"},
                      BadJsonCase{"ListTooLarge", R"({"base3List":[2147483648]})", "\"base3List\" entry 0"},
                      BadJsonCase{"ListTooSmall", R"({"beatList":[-2147483649]})", "32 bits"},
                      BadJsonCase{"ListNotAList", R"({"primarryStarterBeat":5})", "\"primarryStarterBeat\""},
                      BadJsonCase{"IdTooLarge", R"({"id":2147483648})", "\"id\""},
                      BadJsonCase{"IdHuge", R"({"id":18446744073709551616})", "\"id\""},
                      BadJsonCase{"IdFraction", R"({"id":1.5})", "not an integer"},
                      BadJsonCase{"EndTimeText", R"({"endTime":"78000"})", "\"endTime\""},
                      BadJsonCase{"EndTimeBoolean", R"({"endTime":true})", "\"endTime\""},
                      BadJsonCase{"TitleNumber", R"({"title":5})", "\"title\""},
                      BadJsonCase{"MusicUrlList", R"({"musicUrl":[]})", "\"musicUrl\""},
                      // Beyond any double: the JSON reader refuses them while it reads, not as a wrong kind.
                      BadJsonCase{"EndTimeBeyondDouble", R"({"endTime":1e400})", "the number 1e400 on line 1 is too large"},
                      BadJsonCase{"ListEntryBeyondDouble", "{\n\"beatList\":[1,\n-1e999]}", "-1e999 on line 3"},
                      BadJsonCase{"UnknownKeyBeyondDouble", R"({"extra":[1E+400]})", "1E+400"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicItemJson, AcceptsTheInt32Limits) {
    // The last values that fit; one more on either field's upper side no longer fits an int32.
    const MusicItem level = MusicItem::fromJson(R"({"id":-2147483648,"endTime":2147483647})");
    EXPECT_EQ(level.id, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(level.endTime, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace beatfall
