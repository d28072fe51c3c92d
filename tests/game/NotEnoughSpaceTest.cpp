#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/PreferenceStore.h"
#include "game/ConfigData.h"
#include "game/PlayerTexts.h"
#include "support/FileSizeLimit.h"
#include "support/ScreenHarness.h"

namespace beatfall {
namespace {

std::string configWith(int heart60Price, const std::string& dialog) {
    return R"({"heart60Price":)" + std::to_string(heart60Price) + R"(,"dialog":")" + dialog + R"("})";
}

// The game's own store on a disk that fills up mid-run: the save fails, the player reads why once, what was saved
// before stays, and once there is room again saving works.
TEST(NotEnoughSpace, ThePlayerIsToldOnceAndNothingSavedBeforeIsLost) {
    testing::ScreenHarness harness;
    Engine& engine = harness.engine();
    ASSERT_TRUE(ConfigData::saveConfig(configWith(1500, "saved before")));
    std::filesystem::path log = engine.preferences().databaseFile();
    log += "-wal";
    {
        testing::FileSizeLimit full(static_cast<rlim_t>(std::filesystem::file_size(log)));
        EXPECT_FALSE(ConfigData::saveConfig(configWith(1800, std::string(20000, 'x'))));
        harness.runFor(0.1);
        EXPECT_TRUE(engine.platform().toastVisible());
        EXPECT_EQ(engine.platform().toastText(), PlayerTexts::kNotEnoughSpace);

        harness.runFor(Platform::kToastSeconds + 1);
        EXPECT_FALSE(ConfigData::saveConfig(configWith(1900, std::string(20000, 'y'))));
        harness.runFor(0.1);
        EXPECT_FALSE(engine.platform().toastVisible()) << "once a run, not at every failed save";
        EXPECT_EQ(ConfigData::getLastConfig().heart60Price, 1500);
    }
    EXPECT_EQ(ConfigData::getLastConfig().dialog, "saved before");
    EXPECT_TRUE(ConfigData::saveConfig(configWith(1800, "saved after")));
    EXPECT_EQ(ConfigData::getLastConfig().heart60Price, 1800);
}

}  // namespace
}  // namespace beatfall
