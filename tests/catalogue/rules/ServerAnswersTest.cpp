/*
 * Feeds JSON answers to ServerAnswers and checks two levels of refusal. A single bad item is left
 * out of the returned list and a reason is appended to the caller's `dropped` vector, while an
 * answer that has no usable list throws ContentAnswerError.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "catalogue/rules/ContentAnswerError.h"
#include "catalogue/rules/ServerAnswers.h"

namespace beatfall {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::vector<std::int32_t> idsOf(const std::vector<MusicItemWrapper>& songs) {
    std::vector<std::int32_t> ids;
    for (const auto& song : songs) ids.push_back(song.id);
    return ids;
}

TEST(ServerAnswers, HostileAndRepeatedSongIdsAreDroppedAndSaidWhy) {
    std::vector<std::string> dropped;
    const auto songs = ServerAnswers::songs(R"({"Items":[{"id":5,"title":"a"},{"id":0},{"id":-3},{"id":1},
        {"id":5,"title":"again"},{"id":"seven"},{"id":9,"coinPrice":40},[]]})",
                                            dropped);
    // Eight items go in and two come out: 0, -3, 1, the second 5, "seven" and the bare array are
    // each dropped, in that order, which is why `dropped` can be checked by index.
    EXPECT_THAT(idsOf(songs), ElementsAre(5, 9));
    EXPECT_EQ(songs[0].title, "a");
    ASSERT_EQ(dropped.size(), 6U);
    EXPECT_THAT(dropped[0], HasSubstr("above 0"));
    EXPECT_THAT(dropped[2], HasSubstr("tutorial"));
    EXPECT_THAT(dropped[3], HasSubstr("listed twice"));
}

TEST(ServerAnswers, CategoriesWithoutIdOrRepeatedAreDropped) {
    std::vector<std::string> dropped;
    const auto categories = ServerAnswers::categories(
        R"({"Items":[{"id":"pop","name":"Pop"},{"name":"no id"},{"id":"pop"},{"id":"../../x","name":"odd"}]})",
        dropped);
    ASSERT_EQ(categories.size(), 2U);
    EXPECT_EQ(categories[0].name, "Pop");
    // Only a missing or repeated id drops a category.
    EXPECT_EQ(categories[1].id, "../../x");  // kept: its cover gets a hashed file name
    EXPECT_EQ(dropped.size(), 2U);
}

TEST(ServerAnswers, AnAnswerThatIsNoListIsRefusedWhole) {
    // The title alone has kMaxJsonBytes characters, so with the JSON around it the body is over
    // that size although it is well formed.
    const std::string large = R"({"Items":[{"title":")" + std::string(ServerAnswers::kMaxJsonBytes, 'x') + R"("}]})";
    for (const std::string& body : std::vector<std::string>{
             "", "<html><body>Please log in to the hotel wifi</body></html>", "[]", R"({"items":[]})",
             R"({"Items":{}})", large}) {
        std::vector<std::string> dropped;
        EXPECT_THROW(ServerAnswers::songs(body, dropped), ContentAnswerError) << body.substr(0, 40);
        EXPECT_THROW(ServerAnswers::categories(body, dropped), ContentAnswerError) << body.substr(0, 40);
    }
}

}  // namespace
}  // namespace beatfall
