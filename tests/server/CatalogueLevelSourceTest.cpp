#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "level/rules/MusicItem.h"
#include "server/CatalogueLevelSource.h"
#include "support/FileText.h"
#include "support/LocalHttpServer.h"

namespace beatfall {
namespace {

LevelCipher buildsCipher() {
    const auto settings = nlohmann::json::parse(testing::readFile(std::string(BEATFALL_ASSETS_DIR) + "/settings.json"));
    return LevelCipher::fromBase64Key(settings.at("levelCipherKey").get<std::string>());
}

// The server finds a song's level in the sample catalogue the build publishes, served over HTTP, as the game
// finds it: through the category and song lists, deciphered. A song the catalogue lacks is no level.
TEST(CatalogueLevelSourceTest, ReadsTheLevelsOfAServedCatalogue) {
    testing::LocalHttpServer catalogue;
    ASSERT_TRUE(catalogue.server().set_mount_point("/", BEATFALL_CATALOGUE_DIR));
    catalogue.start();
    CatalogueLevelSource levels(catalogue.url(""), buildsCipher());

    const std::optional<std::string> json = levels.levelJson(10);
    ASSERT_TRUE(json.has_value());
    const MusicItem level = MusicItem::fromJson(*json);
    EXPECT_EQ(level.id, 10);
    EXPECT_EQ(*json, level.toJson()) << "in the game's written form, which replays hash";
    EXPECT_FALSE(levels.levelJson(9999).has_value());
}

TEST(CatalogueLevelSourceTest, AServerThatIsNotThereHasNoLevels) {
    CatalogueLevelSource levels("http://127.0.0.1:1", buildsCipher());
    EXPECT_FALSE(levels.levelJson(10).has_value());
}

}  // namespace
}  // namespace beatfall
