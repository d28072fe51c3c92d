// Exporting the player's progress and importing it again, sealed.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/rules/DBUtils.h"
#include "economy/rules/HeartRechargeTimer.h"
#include "economy/rules/HeartUtils.h"
#include "economy/rules/ProgressSave.h"
#include "economy/rules/SaveFileError.h"
#include "economy/rules/SongUnlocks.h"
#include "services/PlayerKeys.h"
#include "support/ProgressStore.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;

// Some weeks of play: songs with rewards, a wallet, an unlock of a song not downloaded, a pending heart timer.
void play() {
    MusicItemWrapper tutorial;
    tutorial.id = 1;
    tutorial.title = "آموزش";
    DBUtils::insertMusicInDb(tutorial);
    MusicItemWrapper song;
    song.id = 27;
    song.title = "Nights";
    DBUtils::insertMusicInDb(song);
    DBUtils::addOrUpdateCategories({{"4", "Pop", "", ""}});
    DBUtils::setStarsCount(27, 3);
    DBUtils::setCupCount(27, 1);
    DBUtils::setMusicBest(27, 2500, 30000);
    DBUtils::setTrustedScore(7400);
    HeartUtils::increaseHeart(1);
    HeartUtils::decreaseHeart();
    HeartUtils::increaseCoin(120);
    HeartUtils::increaseShieldBooster(2);
    SongUnlocks::setUnlocked(40);
}

Json progressOf(const std::string& save) { return Json::parse(save).at("progress"); }

class Save : public ::testing::Test {
protected:
    testing::ProgressStore progress;
};

// The score server knows the player by their key: a save moved to another device takes the key along.
TEST_F(Save, CarriesThePlayersKey) {
    const std::string publicKey = PlayerKeys::loadOrCreate(progress.store()).publicKey();
    const std::string save = ProgressSave::exportProgress();
    testing::ProgressStore elsewhere;
    EXPECT_NE(PlayerKeys::loadOrCreate(elsewhere.store()).publicKey(), publicKey) << "a new device, a new key";
    ProgressSave::importProgress(save);
    EXPECT_EQ(PlayerKeys::loadOrCreate(elsewhere.store()).publicKey(), publicKey);
}

TEST_F(Save, RoundTripsThroughAnotherDataFolderAndOverAChangedOne) {
    play();
    const std::string save = ProgressSave::exportProgress();
    const Json exported = progressOf(save);
    EXPECT_EQ(exported.at("PREF_COIN_COUNT"), 120);
    EXPECT_EQ(exported.at("PREF_NUM_OF_MUSIC_STARS27"), 3);
    EXPECT_EQ(exported.at("PREF_MUSIC_IS_UNLOCKED40"), 1);
    EXPECT_EQ(exported.at("has_active_timer"), 1);

    testing::ProgressStore elsewhere;
    EXPECT_FALSE(HeartRechargeTimer::frame().shown) << "no timer here before the import";
    ProgressSave::importProgress(save);
    EXPECT_TRUE(HeartRechargeTimer::frame().shown) << "the wallet bars see the imported timer at once";
    EXPECT_EQ(progressOf(ProgressSave::exportProgress()), exported);
    EXPECT_EQ(HeartUtils::getCoinCount(), 120);
    EXPECT_TRUE(SongUnlocks::isUnlocked(40));
    EXPECT_EQ(DBUtils::getMusicBest(27, 30000), 2500);
    EXPECT_EQ(DBUtils::getDbMusic().at(0).title, "آموزش");

    // Over progress made since: what the save does not hold goes, what it holds comes back.
    HeartUtils::increaseCoin(500);
    MusicItemWrapper later;
    later.id = 55;
    DBUtils::insertMusicInDb(later);
    DBUtils::setCrownCount(55, 2);
    ProgressSave::importProgress(save);
    EXPECT_EQ(progressOf(ProgressSave::exportProgress()), exported);
    EXPECT_EQ(DBUtils::getCrownCount(55), 0);
    EXPECT_FALSE(elsewhere.store().hasKey("PREF_NUM_OF_MUSIC_CROWMS55"));
}

TEST_F(Save, ToleratesReformattingButNoEdit) {
    play();
    const std::string save = ProgressSave::exportProgress();
    const Json original = Json::parse(save);
    ProgressSave::importProgress(original.dump());  // white space and layout do not count

    struct Edit {
        const char* name;
        std::function<std::string()> text;
        const char* message;
    };
    const std::vector<Edit> edits{
        {"more coins",
         [&] {
             Json j = original;
             j["progress"]["PREF_COIN_COUNT"] = 99999;
             return j.dump();
         },
         "changed after the game wrote it"},
        {"a key added",
         [&] {
             Json j = original;
             j["progress"]["PREF_HEART_COUNT"] = 9;
             return j.dump();
         },
         "changed after the game wrote it"},
        {"a key removed",
         [&] {
             Json j = original;
             j["progress"].erase("has_active_timer");
             return j.dump();
         },
         "changed after the game wrote it"},
        {"another time",
         [&] {
             Json j = original;
             j["exportedAt"] = 1;
             return j.dump();
         },
         "changed after the game wrote it"},
        {"a forged seal",
         [&] {
             Json j = original;
             j["seal"] = std::string(64, 'a');
             return j.dump();
         },
         "changed after the game wrote it"},
        {"no seal",
         [&] {
             Json j = original;
             j.erase("seal");
             return j.dump();
         },
         "has no seal"},
        {"another format",
         [&] {
             Json j = original;
             j["beatfallSave"] = 2;
             return j.dump();
         },
         "another version"},
        {"not a save", [] { return std::string("{\"Items\": []}"); }, "not a Beatfall save"},
        {"cut off", [&] { return save.substr(0, save.size() / 2); }, "not a Beatfall save"},
    };
    HeartUtils::increaseCoin(1);
    const Json before = progressOf(ProgressSave::exportProgress());
    for (const Edit& edit : edits) {
        try {
            ProgressSave::importProgress(edit.text());
            ADD_FAILURE() << edit.name << " was imported";
        } catch (const SaveFileError& error) {
            EXPECT_NE(std::string(error.what()).find(edit.message), std::string::npos)
                << edit.name << ": " << error.what();
        }
        EXPECT_EQ(progressOf(ProgressSave::exportProgress()), before) << edit.name;
    }
}

TEST_F(Save, ASaveSealedUnderAnotherKeyIsRefused) {
    play();
    const std::string save = ProgressSave::exportProgress();
    progress.settings().set("saveSealKey", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    EXPECT_THROW(ProgressSave::importProgress(save), SaveFileError);
    EXPECT_EQ(HeartUtils::getCoinCount(), 120);
}

TEST_F(Save, WithoutAUsableKeyNothingIsSealedOrOpened) {
    play();
    const std::string save = ProgressSave::exportProgress();
    for (const char* key : {"", "c2hvcnQ=", "not base64!"}) {
        progress.settings().set("saveSealKey", key);
        EXPECT_THROW(ProgressSave::exportProgress(), SaveFileError) << key;
        EXPECT_THROW(ProgressSave::importProgress(save), SaveFileError) << key;
    }
}

}  // namespace
}  // namespace beatfall
