#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/PlayerKeys.h"

namespace beatfall {

// The names under which the player's progress lives in the encrypted preference store, byte for byte as the game
// has always written them (misspellings included). The records, the wallet, the heart timer, the song unlocks, the
// fortune wheel and the video cap each use their own; the save export walks them all. A per-song key is its name
// followed directly by the song id in decimal.
struct ProgressKeys {
    // Records.
    static constexpr const char* kSongList = "PREF_DB_MUSICs";
    static constexpr const char* kCategories = "PREF_DB_CATEGORIES";
    static constexpr const char* kTotalScore = "PREF_SCORE";
    static constexpr const char* kStarsPrefix = "PREF_NUM_OF_MUSIC_STARS";
    static constexpr const char* kCrownsPrefix = "PREF_NUM_OF_MUSIC_CROWMS";
    static constexpr const char* kCupsPrefix = "PREF_NUM_OF_MUSIC_CUPS";
    static constexpr const char* kDiamondsPrefix = "PREF_NUM_OF_MUSIC_DIAMONDS";
    static constexpr const char* kBestPrefix = "PREF_MUSIC_BEST";
    // Where an unreadable stored list is kept before anything overwrites it.
    static constexpr const char* kSongListBackup = "PREF_DB_MUSICs_UNREADABLE";
    static constexpr const char* kCategoriesBackup = "PREF_DB_CATEGORIES_UNREADABLE";

    // Wallet.
    static constexpr const char* kHearts = "PREF_HEART_COUNT";
    static constexpr const char* kCoins = "PREF_COIN_COUNT";
    static constexpr const char* kFastBoosters = "PREF_FAST_BOOSTER_COUNT";
    static constexpr const char* kShieldBoosters = "PREF_SHIELD_BOOSTER_COUNT";
    static constexpr const char* kErrorBoosters = "PREF_ERRORO_BOOSTER_COUNT";

    // Heart recharge timer.
    static constexpr const char* kHasActiveTimer = "has_active_timer";
    static constexpr const char* kTimerStart = "startTime";

    // Song unlocks, and the ids that have one (the store cannot list its keys, so the export needs them).
    static constexpr const char* kUnlockedPrefix = "PREF_MUSIC_IS_UNLOCKED";
    static constexpr const char* kUnlockedIds = "PREF_MUSIC_UNLOCKED_IDS";
    // The ids of every song with a per-song record (SongRecordIds), so no single list's damage hides them.
    static constexpr const char* kRecordIds = "PREF_MUSIC_RECORD_IDS";

    // Circle skins: the chosen one, and per skin id "PREF_ITEM_BUYED_ID_" + id holding 1 once it is owned.
    static constexpr const char* kActiveVisualItem = "PREF_ACTIVE_ID";
    static constexpr const char* kOwnedVisualItemPrefix = "PREF_ITEM_BUYED_ID_";
    static constexpr std::int32_t kVisualItemCount = 15;

    // Fortune wheel.
    static constexpr const char* kLastWheelTurn = "PREF_REWARD_TIMESTAMP";

    // Start-up: non-zero once the menu has been opened, and the data version the stored data was last brought to.
    // A save carries both, so a restored folder starts as the game it was saved from, not as a first launch.
    static constexpr const char* kMenuReached = "PREF_TUTORIAL";
    static constexpr const char* kDataVersion = "DB_VERSION";
    static constexpr std::int32_t kCurrentDataVersion = 3;

    // Rewarded-video frequency cap.
    static constexpr const char* kAdHourStart = "PREF_FIRST_TIME_AD_LOADED_IN_HOUR";
    static constexpr const char* kAdDayStart = "PREF_FIRST_TIME_AD_LOADED_IN_DAY";
    static constexpr const char* kAdsInHour = "PREF_NUM_OF_AD_PLAYED_IN_HOUR";
    static constexpr const char* kAdsInDay = "PREF_NUM_OF_AD_PLAYED_IN_DAY";
    static constexpr const char* kLastAdTime = "PREF_LAST_TIME_AD_PLAYED";

    enum class Kind { Integer, Text };
    struct Key {
        std::string_view name;
        Kind kind;
    };
    // Every key of the player's progress that is not per song.
    static constexpr std::array<Key, 24> kGlobalKeys{
        {{kSongList, Kind::Text},         {kCategories, Kind::Text},          {kSongListBackup, Kind::Text},
         {kCategoriesBackup, Kind::Text}, {kTotalScore, Kind::Integer},       {kHearts, Kind::Integer},
         {kCoins, Kind::Integer},         {kFastBoosters, Kind::Integer},     {kShieldBoosters, Kind::Integer},
         {kErrorBoosters, Kind::Integer}, {kHasActiveTimer, Kind::Integer},   {kTimerStart, Kind::Text},
         {kUnlockedIds, Kind::Text},      {kActiveVisualItem, Kind::Integer}, {kLastWheelTurn, Kind::Text},
         {kAdHourStart, Kind::Text},      {kAdDayStart, Kind::Text},          {kAdsInHour, Kind::Integer},
         {kAdsInDay, Kind::Integer},      {kLastAdTime, Kind::Text},          {kMenuReached, Kind::Integer},
         {kDataVersion, Kind::Integer},   {kRecordIds, Kind::Text},
         // The player's score-server identity: a save moved to another device keeps its boards.
         {PlayerKeys::kStoreKey, Kind::Text}}};
    // The per-song keys, all integers.
    static constexpr std::array<std::string_view, 6> kSongPrefixes{kStarsPrefix,    kCrownsPrefix, kCupsPrefix,
                                                                   kDiamondsPrefix, kBestPrefix,   kUnlockedPrefix};

    static std::string ofSong(std::string_view prefix, std::int32_t id) {
        return std::string(prefix) + std::to_string(id);
    }
};

}  // namespace beatfall
