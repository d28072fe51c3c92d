#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/PreferenceCipher.h"
#include "engine/storage/PreferenceDatabase.h"
#include "engine/storage/PreferenceStoreError.h"

namespace beatfall {

class NoSpaceNotice;

// The player's preferences: named ints and strings kept in "prefs.db" in the data folder, next to the device key
// ("device.key") that seals them. Names are stored only as keyed hashes and values only sealed, so the files show
// neither. Nothing is kept in memory: every get reads the database, every set is on disk when it returns.
//
// Reads never throw. A missing key, a value of the other type (logged as a warning) or a value that fails to open
// (altered on disk, moved from another key's row; logged with Log::error naming the key) reads as the fallback, as
// does a value the database cannot deliver at the moment (logged).
//
// Writes (setInt, setString, deleteKey) throw PreferenceStoreError when the change could not be committed (disk
// full, read-only folder, database locked too long); the error is logged too. The stored value is then exactly
// what it was before the call.
//
// Opening creates the data folder, the key and the database when missing. An unusable database or key file is set
// aside (renamed, never deleted) and replaced, keeping every value that still opens; see PreferenceDatabase and
// DeviceKey. A database whose sealed check row does not open is not yet taken for foreign: when every value opens
// with the key, only the check is written again; otherwise it is set aside as "prefs.db.orphaned-<millis>" with a
// Log::error, and the store goes on with the values that open (none when the key file was lost, damaged or
// swapped). The constructor throws PreferenceStoreError when the folder cannot hold a store at all, and when the
// device key exists but cannot be read (then nothing is changed).
//
// Safe to call from several threads; several processes may share one data folder.
class PreferenceStore {
public:
    static constexpr const char* kDatabaseFileName = "prefs.db";

    explicit PreferenceStore(const std::filesystem::path& dataDir);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int getInt(std::string_view key, int fallback) const;
    void setInt(std::string_view key, int value);
    std::string getString(std::string_view key, std::string_view fallback) const;
    void setString(std::string_view key, std::string_view value);
    // True when the key holds a value that opens, of either type.
    bool hasKey(std::string_view key) const;
    // Removing a key that is not there is not an error.
    void deleteKey(std::string_view key);

    const std::filesystem::path& databaseFile() const { return database_.file(); }
    // Several changes committed together: all of them or none, in one flush of the disk. Writes of this thread go
    // into the batch until it commits; other threads wait for it. Not committed when it goes (an exception left
    // the scope), nothing of it stays.
    class Batch {
    public:
        // Throws PreferenceStoreError when the batch cannot begin (the database is locked too long).
        explicit Batch(PreferenceStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Throws PreferenceStoreError when the changes could not be committed; then none of them stays.
        void commit();

    private:
        PreferenceStore& store_;
        std::unique_lock<std::recursive_mutex> lock_;
        bool open_ = false;
    };

    // Where a write that fails for want of space is reported, besides the error it throws; none by default.
    void reportNoSpaceTo(NoSpaceNotice* notice) { noSpace_ = notice; }

private:
    static PreferenceCipher cipherFor(const std::filesystem::path& dataDir);
    // Makes sure the database belongs to our device key; one sealed with another key is set aside (logged).
    void adoptDatabase();
    [[noreturn]] void throwWriteError() const;
    [[noreturn]] void throwWriteError(const std::string& reason) const;
    bool keyCheckOpens(std::span<const unsigned char> sealed) const;
    bool rowOpens(std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed) const;

    // The opened payload (type byte and value), or nothing when the key is absent or its value unusable.
    std::optional<std::vector<unsigned char>> readPayload(std::string_view key) const;
    void writePayload(std::string_view key, std::span<const unsigned char> payload);

    // The cached statements are shared state; a batch holds it from its start to its commit.
    mutable std::recursive_mutex mutex_;
    PreferenceCipher cipher_;
    mutable PreferenceDatabase database_;
    NoSpaceNotice* noSpace_ = nullptr;
};

}  // namespace beatfall
