// Exporting the player's progress and importing it again, sealed.
#include <gtest/gtest.h>
#include <sodium.h>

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
#include "support/RawPreferenceRows.h"

namespace beatfall {
namespace {

using Json = nlohmann::json;

// Some weeks of play: songs with rewards, a wallet, an unlock of a song not downloaded, a pending heart timer.
void play() {
    // The export finds song records through the lists of ids, so the songs are inserted before
    // anything is stored under their ids.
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
    // The last argument is the song's ceiling: 2500 of 30000 is an ordinary best, well inside the
    // range.
    DBUtils::setMusicBest(27, 2500, 30000);
    DBUtils::setTrustedScore(7400);
    // Gaining a heart and spending it leaves none, and spending the last one starts the recharge
    // timer that the save must carry.
    HeartUtils::increaseHeart(1);
    HeartUtils::decreaseHeart();
    // Later tests look for these 120 coins to show that a refused file changed nothing.
    HeartUtils::increaseCoin(120);
    HeartUtils::increaseShieldBooster(2);
    SongUnlocks::setUnlocked(40);
}

// Leaves out the seal and the time of export, so two exports can be compared by the progress they
// hold.
Json progressOf(const std::string& save) { return Json::parse(save).at("progress"); }

// The file sealed again with the game's key, as anyone holding a copy of the game can do.
std::string resealed(Json save, const std::string& base64Key) {
    // The seal cannot cover itself, so the old one goes before the bytes are taken.
    save.erase("seal");
    std::vector<unsigned char> key(crypto_auth_hmacsha256_KEYBYTES);
    std::size_t length = 0;
    EXPECT_EQ(sodium_base642bin(key.data(), key.size(), base64Key.data(), base64Key.size(), nullptr, &length, nullptr,
                                sodium_base64_VARIANT_ORIGINAL),
              0);
    // These bytes must match the game's own to the last one, or the seal is refused. Compact
    // output with sorted keys and everything outside ASCII escaped depends on the content alone,
    // not on the layout of the file.
    const std::string bytes = save.dump(-1, ' ', true);
    std::vector<unsigned char> seal(crypto_auth_hmacsha256_BYTES);
    crypto_auth_hmacsha256(seal.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           key.data());
    // Two digits for each byte and a closing zero: a seal of 32 bytes needs 65 characters. Going
    // through a C string below drops the zero again.
    std::vector<char> hex(seal.size() * 2 + 1);
    sodium_bin2hex(hex.data(), hex.size(), seal.data(), seal.size());
    save["seal"] = std::string(hex.data());
    return save.dump();
}

class Save : public ::testing::Test {
protected:
    // Makes a forged save that passes the seal check: the change is applied to a parsed copy, and
    // only then is the copy sealed with the key from the settings. What the import says about it
    // is then about the values.
    std::string resealedWith(const std::string& save, const std::function<void(Json&)>& change) {
        Json edited = Json::parse(save);
        change(edited);
        return resealed(edited, progress.settings().text("saveSealKey"));
    }

    testing::ProgressStore progress;
};

// The score server knows the player by their key: a save moved to another device takes the key along.
TEST_F(Save, CarriesThePlayersKey) {
    // The key is created on first use, so this must come before the export for the save to have a
    // key to carry.
    const std::string publicKey = PlayerKeys::loadOrCreate(progress.store()).publicKey();
    const std::string save = ProgressSave::exportProgress();
    // From here on the static calls work on this second store, so the import below lands in it and
    // not in the fixture's.
    testing::ProgressStore elsewhere;
    // The call also creates a key here, so the import has to replace a key and not merely fill a
    // gap.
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
    // The tutorial was inserted first and is still first, so the order of the list survives, as
    // does a title outside ASCII.
    EXPECT_EQ(DBUtils::getDbMusic().at(0).title, "آموزش");

    // Over progress made since: what the save does not hold goes, what it holds comes back.
    HeartUtils::increaseCoin(500);
    // A song the save knows nothing of: its list entry and its records must both go.
    MusicItemWrapper later;
    later.id = 55;
    DBUtils::insertMusicInDb(later);
    DBUtils::setCrownCount(55, 2);
    ProgressSave::importProgress(save);
    EXPECT_EQ(progressOf(ProgressSave::exportProgress()), exported);
    EXPECT_EQ(DBUtils::getCrownCount(55), 0);
    // A missing record also reads as 0, so the check above could pass with a stale row behind it;
    // this one asks for the row itself.
    EXPECT_FALSE(elsewhere.store().hasKey("PREF_NUM_OF_MUSIC_CROWMS55"));
}

TEST_F(Save, ToleratesReformattingButNoEdit) {
    play();
    const std::string save = ProgressSave::exportProgress();
    const Json original = Json::parse(save);
    ProgressSave::importProgress(original.dump());  // white space and layout do not count

    // One tampered file, made when its turn comes, with a piece of the message that must come
    // back. The message matters: it tells a broken seal from a missing one, a foreign format and a
    // text that is no save.
    struct Edit {
        const char* name;
        std::function<std::string()> text;
        const char* message;
    };
    // Each change starts from its own copy of the original, so every file differs from an honest
    // one in one way only.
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
             // It has the length and the digits of a real seal, so only the comparison can refuse
             // it.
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
             // The seal no longer fits this text either, yet the answer must be about the version:
             // the format is looked at before the seal.
             j["beatfallSave"] = 4;
             return j.dump();
         },
         "another version"},
        {"not a save", [] { return std::string("{\"Items\": []}"); }, "not a Beatfall save"},
        {"cut off", [&] { return save.substr(0, save.size() / 2); }, "not a Beatfall save"},
    };
    // Makes 121 coins against the save's 120, so an import that went through in spite of its error
    // would show.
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

// The key ships with every copy of the game, so a save sealed again is no proof: what it holds must be what play
// can store, and one value out of its range refuses the whole file before anything is written.
TEST_F(Save, AResealedSaveImportsOnlyValuesPlayCanStore) {
    play();
    const std::string save = ProgressSave::exportProgress();
    ProgressSave::importProgress(resealedWith(save, [](Json& j) { j["progress"]["PREF_COIN_COUNT"] = 99999; }));
    EXPECT_EQ(HeartUtils::getCoinCount(), 99999) << "a plausible value sealed again is taken";
    // 69 marks a best above the ceiling, whatever the ceiling; a best at the ceiling is a best.
    MusicItemWrapper capped;
    capped.id = 30;
    // The best of 51 set below lies above this ceiling of 50, and such a best must still pass the
    // import through its mark.
    capped.msl = 50;
    DBUtils::insertMusicInDb(capped);
    DBUtils::setMusicBest(30, 51, 50);
    DBUtils::setMusicBest(27, 30000, 30000);
    // Holds both edge cases, a best above its ceiling and a best exactly on it. Since it imports
    // as it is, each refusal below is owed to the one value changed.
    const std::string honest = ProgressSave::exportProgress();
    ProgressSave::importProgress(honest);

    struct Forgery {
        const char* key;
        Json value;
    };
    // Several values sit one step past what was just accepted: 30001 over a ceiling of 30000, and
    // 70 over the mark of 69. Others have the right type but a content that cannot be read, such
    // as an Items that is no list or an id list with an empty place.
    const std::vector<Forgery> forgeries{
        {"PREF_COIN_COUNT", -1},
        {"PREF_HEART_COUNT", -5},
        {"PREF_SHIELD_BOOSTER_COUNT", -2},
        {"PREF_NUM_OF_MUSIC_STARS27", 4},
        {"PREF_NUM_OF_MUSIC_CROWMS27", -1},
        {"PREF_NUM_OF_MUSIC_DIAMONDS27", 30},
        {"PREF_MUSIC_BEST27", 30001},
        {"PREF_MUSIC_BEST30", 70},
        {"PREF_MUSIC_IS_UNLOCKED40", 2},
        {"PREF_SCORE", -100},
        {"PREF_DB_MUSICs", "{\"Items\": 7}"},
        {"PREF_DB_CATEGORIES", "[]"},
        {"PREF_MUSIC_UNLOCKED_IDS", "40,,x"},
        {"startTime", "soon"},
        {"DB_VERSION", 9},
        {"PREF_ACTIVE_ID", 99},
    };
    const Json before = progressOf(ProgressSave::exportProgress());
    for (const Forgery& forgery : forgeries) {
        const std::string forged = resealedWith(honest, [&](Json& j) { j["progress"][forgery.key] = forgery.value; });
        try {
            ProgressSave::importProgress(forged);
            ADD_FAILURE() << forgery.key << " = " << forgery.value << " was imported";
        } catch (const SaveFileError& error) {
            // The message must name the key at fault, so a refusal for some other reason does not
            // pass for the right one.
            EXPECT_NE(std::string(error.what()).find(forgery.key), std::string::npos) << error.what();
        }
        // The rest of the forged file is honest, so a single value written before the refusal
        // would show here.
        EXPECT_EQ(progressOf(ProgressSave::exportProgress()), before) << forgery.key;
    }
}

TEST_F(Save, AFileLargerThanAnySaveIsRefusedUnread) {
    play();
    std::string huge = ProgressSave::exportProgress();
    // White space does not break a seal, so the size alone can be the reason for refusing this
    // file. The save's own length on top of the padding puts it over the limit.
    huge.append(ProgressSave::kMostBytes, ' ');
    try {
        ProgressSave::importProgress(huge);
        ADD_FAILURE() << "imported";
    } catch (const SaveFileError& error) {
        EXPECT_NE(std::string(error.what()).find("a save is at most " + std::to_string(ProgressSave::kMostBytes)), std::string::npos) << error.what();
    }
    EXPECT_EQ(HeartUtils::getCoinCount(), 120);
}

// A save of the first format carries no start-up keys; one with a wallet came from a game past start-up.
TEST_F(Save, ASaveOfTheFirstFormatStartsTheRestoredFolderOnTheMenu) {
    play();
    const std::string save = ProgressSave::exportProgress();
    // Builds a properly sealed save of format 1. The heart count is what tells the import that the
    // player had a wallet, so it is kept or taken out on request.
    const auto firstFormat = [&](bool withHearts) {
        return resealedWith(save, [&](Json& j) {
            j["beatfallSave"] = 1;
            j["progress"].erase("PREF_TUTORIAL");
            j["progress"].erase("DB_VERSION");
            if (!withHearts) j["progress"].erase("PREF_HEART_COUNT");
        });
    };
    testing::ProgressStore restored;
    ProgressSave::importProgress(firstFormat(true));
    EXPECT_EQ(restored.store().getInt("PREF_TUTORIAL", 0), 1);
    EXPECT_EQ(restored.store().getInt("DB_VERSION", 0), 3);

    testing::ProgressStore fresh;
    // A version other than the 3 that the import fills in above, so that a value left alone can be
    // told from one written.
    fresh.store().setInt("DB_VERSION", 2);
    ProgressSave::importProgress(firstFormat(false));
    EXPECT_FALSE(fresh.store().hasKey("PREF_TUTORIAL")) << "no sign the menu was ever reached";
    EXPECT_EQ(fresh.store().getInt("DB_VERSION", 0), 2) << "what the folder held stays";
}

// The store's names are keyed hashes: the export finds a song's records through the lists of song ids. A byte
// flipped on disk costs the export the value of that one row, never the records of the songs a list names.
TEST_F(Save, OneDamagedRowCostsTheExportThatRowAlone) {
    play();
    const Json whole = progressOf(ProgressSave::exportProgress());
    // Works on the database file beneath the open store, so the damage is met by the store's own
    // reading and not made through its calls.
    testing::RawPreferenceRows rows(progress.store().databaseFile());
    for (const auto& [keyHash, sealed] : rows.all()) {
        testing::RawPreferenceRows::Blob damaged = sealed;
        // One bit of one byte in the middle of the sealed value is enough to make the row
        // unreadable.
        damaged[damaged.size() / 2] ^= 0x20;
        rows.replaceSealed(keyHash, damaged);
        const Json left = progressOf(ProgressSave::exportProgress());
        // The row is put back before the checks, so each turn has exactly one damaged row and the
        // next starts from a whole store.
        rows.replaceSealed(keyHash, sealed);
        // Gathers the names that are gone, so a failure says which records went along with the
        // damaged one.
        std::string lost;
        for (const auto& [name, value] : whole.items()) {
            if (!left.contains(name)) {
                lost += " " + name;
            } else {
                EXPECT_EQ(left[name], value) << name;
            }
        }
        // Exactly one name may be missing for each row. Damage to a list of ids is the hard case:
        // the songs it names must still be found in another way.
        EXPECT_EQ(left.size() + 1, whole.size()) << "lost:" << lost;
    }
}

TEST_F(Save, ASaveSealedUnderAnotherKeyIsRefused) {
    play();
    const std::string save = ProgressSave::exportProgress();
    // Changed after the export, so the file is unaltered and only the key it is checked against
    // differs.
    progress.settings().set("saveSealKey", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    EXPECT_THROW(ProgressSave::importProgress(save), SaveFileError);
    EXPECT_EQ(HeartUtils::getCoinCount(), 120);
}

TEST_F(Save, WithoutAUsableKeyNothingIsSealedOrOpened) {
    play();
    // Written while the key was still usable, so the refusals below come from the key and not from
    // the file.
    const std::string save = ProgressSave::exportProgress();
    for (const char* key : {"", "c2hvcnQ=", "not base64!"}) {
        // The setting changes between calls, so export and import must both read the key anew each
        // time.
        progress.settings().set("saveSealKey", key);
        EXPECT_THROW(ProgressSave::exportProgress(), SaveFileError) << key;
        EXPECT_THROW(ProgressSave::importProgress(save), SaveFileError) << key;
    }
}

}  // namespace
}  // namespace beatfall
