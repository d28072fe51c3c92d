/*
 * Each value becomes a payload with a leading type byte, is sealed against the keyed hash of its
 * name and goes to the database under that hash; a read retraces the path and gives nothing as
 * soon as one stage fails. Construction has a fixed order: folder, device key, cipher, database,
 * then the key check that decides whether the stored values belong to this key. The mutex guards
 * the database calls of reads and writes, while hashing, sealing and opening need no lock of their
 * own. A Batch keeps that mutex and an open transaction, so the same thread's writes join it.
 */
#include "engine/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "engine/Log.h"
#include "engine/NoSpaceNotice.h"
#include "engine/storage/DeviceKey.h"

namespace beatfall {
namespace {

// The first byte of every sealed payload says what follows, so an int is never read from a string's bytes.
enum class PayloadType : unsigned char { Int = 1, String = 2 };
// Bytes after the type byte of an int. intPayload and intFrom spell out the same four bytes, so
// all three change together.
constexpr std::size_t kIntSize = 4;

// Sealed under the device key when a database is first used, so a later key that cannot open it is noticed.
constexpr std::string_view kKeyCheckName = "device key check";
// Existing databases hold this text sealed. Changing it makes their check fail and sends them
// through the recovery in adoptDatabase.
constexpr std::string_view kKeyCheckText = "beatfall preferences";

// Lowest byte first, whatever the machine's own order: 300 is 0x12C and becomes 1, 44, 1, 0, 0,
// the leading 1 being the type.
std::vector<unsigned char> intPayload(int value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(PayloadType::Int), static_cast<unsigned char>(bits),
            static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 24)};
}

// An empty string becomes the single byte 2, so it stays different from a missing value. The
// length comes from the view, so zero bytes inside the text survive.
std::vector<unsigned char> stringPayload(std::string_view value) {
    std::vector<unsigned char> payload;
    payload.reserve(value.size() + 1);
    payload.push_back(static_cast<unsigned char>(PayloadType::String));
    payload.insert(payload.end(), value.begin(), value.end());
    return payload;
}

// Borrows the text's bytes without copying; the span must not outlive them.
std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

bool holds(const std::vector<unsigned char>& payload, PayloadType type) {
    return !payload.empty() && payload.front() == static_cast<unsigned char>(type);
}

// Needs all five bytes and does not check for them: wellFormed, called in readPayload, and the
// type test in getInt must come first.
int intFrom(const std::vector<unsigned char>& payload) {
    // Each byte is widened before its shift, as a plain unsigned char would become a signed int
    // and 128 or more shifted by 24 would reach the sign bit. For 1, 44, 1, 0, 0 this gives 44 +
    // 256 = 300.
    const std::uint32_t bits = std::uint32_t{payload[1]} | std::uint32_t{payload[2]} << 8 |
                               std::uint32_t{payload[3]} << 16 | std::uint32_t{payload[4]} << 24;
    return static_cast<int>(bits);
}

// An int must have exactly five bytes, a string may have any length from one up; an empty payload
// or another type byte fails.
bool wellFormed(const std::vector<unsigned char>& payload) {
    if (holds(payload, PayloadType::Int)) return payload.size() == 1 + kIntSize;
    return holds(payload, PayloadType::String);
}

}  // namespace

// cipher_ is declared before database_ and so is built first, which matters because the callback
// given to the database uses it. The callback keeps `this`, which stays valid because a store can
// be neither copied nor moved.
PreferenceStore::PreferenceStore(const std::filesystem::path& dataDir)
    : cipher_(cipherFor(dataDir)),
      database_(dataDir / kDatabaseFileName,
                [this](std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed) {
                    return rowOpens(keyHash, sealed);
                }) {
    adoptDatabase();
}

PreferenceCipher PreferenceStore::cipherFor(const std::filesystem::path& dataDir) {
    // With an error code, a folder that already exists is no error. It has to exist before the
    // device key is looked for or created in it.
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error) throw PreferenceStoreError("cannot create data folder " + dataDir.string() + ": " + error.message());
    const DeviceKey key = DeviceKey::loadOrCreate(dataDir);
    return PreferenceCipher(key.bytes());
}

// Judges the check row that is read back, not the one just offered. A check that opens ends the
// matter; otherwise the stored values decide between rewriting the check and starting afresh. It
// runs only from the constructor, before another thread can have the store, so it takes no lock.
void PreferenceStore::adoptDatabase() {
    const PreferenceCipher::KeyHash checkRow = cipher_.keyHash(kKeyCheckName);
    const std::vector<unsigned char> sealed = cipher_.seal(checkRow, bytesOf(kKeyCheckText));
    // SQLITE_DONE is success for a statement that returns no rows; begin and commit are compared
    // with SQLITE_OK instead.
    if (database_.claimKeyCheck(sealed) != SQLITE_DONE) throwWriteError();
    const PreferenceDatabase::Read check = database_.readKeyCheck();
    using Status = PreferenceDatabase::Read::Status;
    // A failed read tells nothing about the key, so it must not lead to values being set aside.
    if (check.status == Status::Failed) {
        throw PreferenceStoreError("cannot read preferences database " + databaseFile().string() + ": " + check.error);
    }
    if (check.status == Status::Found && keyCheckOpens(check.sealed)) return;
    // The check alone is one row: before blaming the key, ask the values themselves.
    const std::vector<PreferenceDatabase::Row> rows = database_.readableRows();
    const auto opening = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [this](const auto& row) { return rowOpens(row.keyHash, row.sealed); }));
    // With 12 rows, 12 that open clear the key, while 11 do not. No rows prove nothing, though 0
    // == 0 would hold, so an empty table also goes on to startAfresh.
    if (!rows.empty() && opening == rows.size()) {
        Log::warning("preferences: the key check of ", databaseFile().string(),
                     " is damaged or missing, but every value opens with the device key; the check is written again");
        if (database_.writeKeyCheck(sealed) != SQLITE_DONE) throwWriteError();
        return;
    }
    // The values that do not open were sealed with a key we do not have (or were altered) and can never be trusted
    // again: keep them, but out of the way, and go on with those that open.
    const PreferenceDatabase::Fresh fresh = database_.startAfresh("orphaned");
    if (fresh.kept == 0) {
        Log::error("preferences: the device key does not match ", databaseFile().string(),
                   " (key file missing, replaced or changed), so its values cannot be read; set aside as ",
                   fresh.aside.string(), " and started empty");
    } else {
        Log::error("preferences: ", fresh.readable - fresh.kept, " of the ", fresh.readable, " values in ",
                   databaseFile().string(), " do not open with the device key (altered, or sealed with another key);",
                   " set aside as ", fresh.aside.string(), " and kept the ", fresh.kept, " that open");
    }
    // The check offered at the start belongs to the database now set aside; the one in use needs
    // its own.
    if (database_.writeKeyCheck(sealed) != SQLITE_DONE) throwWriteError();
}

// The one test of whether a row is ours, shared by the database's callback and adoptDatabase. A
// hash of the wrong length counts as not opening and never reaches the cipher.
bool PreferenceStore::rowOpens(std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed) const {
    return keyHash.size() == PreferenceCipher::kKeyHashSize && cipher_.open(keyHash, sealed).has_value();
}

void PreferenceStore::throwWriteError() const { throwWriteError(database_.errorMessage()); }

void PreferenceStore::throwWriteError(const std::string& reason) const {
    throw PreferenceStoreError("cannot write preferences database " + databaseFile().string() + ": " + reason);
}

// Tries the hash first and then the name itself, as readPayload does. Opening is not enough: the
// text must match too, and the four-iterator equal also rejects a different length.
bool PreferenceStore::keyCheckOpens(std::span<const unsigned char> sealed) const {
    std::optional<std::vector<unsigned char>> opened = cipher_.open(cipher_.keyHash(kKeyCheckName), sealed);
    if (!opened) opened = cipher_.openNamed(kKeyCheckName, sealed);
    const std::span<const unsigned char> expected = bytesOf(kKeyCheckText);
    return opened && std::equal(opened->begin(), opened->end(), expected.begin(), expected.end());
}

int PreferenceStore::getInt(std::string_view key, int fallback) const {
    const std::optional<std::vector<unsigned char>> payload = readPayload(key);
    if (!payload) return fallback;
    // readPayload lets only the two known types through, so what is not an int here is a string.
    if (!holds(*payload, PayloadType::Int)) {
        Log::warning("preferences: \"", key, "\" holds a string, not an int; reading the fallback");
        return fallback;
    }
    return intFrom(*payload);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    const std::optional<std::vector<unsigned char>> payload = readPayload(key);
    if (!payload) return std::string(fallback);
    if (!holds(*payload, PayloadType::String)) {
        Log::warning("preferences: \"", key, "\" holds an int, not a string; reading the fallback");
        return std::string(fallback);
    }
    // Skips the type byte; a payload of that byte alone gives an empty string, not the fallback.
    return std::string(payload->begin() + 1, payload->end());
}

// Takes the mutex before the transaction begins, so no other thread's write can slip into it. The
// mutex is recursive because setInt and the others lock it again on this thread. If begin fails,
// the destructor does not run, but lock_ is still released as a finished member.
PreferenceStore::Batch::Batch(PreferenceStore& store) : store_(store), lock_(store.mutex_) {
    if (store_.database_.begin() != SQLITE_OK) store_.throwWriteError();
    open_ = true;
}

// The rollback runs before lock_ is released, so other threads get the database only after the
// transaction has ended.
PreferenceStore::Batch::~Batch() {
    if (open_) store_.database_.rollback();
}

// A second call does nothing. The mutex stays held until the batch is destroyed, even after a
// successful commit, so keep its scope short.
void PreferenceStore::Batch::commit() {
    if (!open_) return;
    if (store_.database_.commit() == SQLITE_OK) {
        open_ = false;
        return;
    }
    if (store_.noSpace_ != nullptr && store_.database_.failedForSpace()) store_.noSpace_->report("preferences");
    // Read before the rollback, which answers for itself.
    const std::string reason = store_.database_.errorMessage();
    store_.database_.rollback();
    open_ = false;
    store_.throwWriteError(reason);
}

void PreferenceStore::setInt(std::string_view key, int value) { writePayload(key, intPayload(value)); }

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    writePayload(key, stringPayload(value));
}

// False also covers a value that does not open or that the database could not deliver, so it does
// not prove that the row is absent.
bool PreferenceStore::hasKey(std::string_view key) const { return readPayload(key).has_value(); }

// Works from the hash alone and never opens the value, so a damaged one can be deleted too.
void PreferenceStore::deleteKey(std::string_view key) {
    const PreferenceCipher::KeyHash hash = cipher_.keyHash(key);
    std::lock_guard lock(mutex_);
    if (database_.erase(hash) == SQLITE_DONE) return;
    // Copied at once, while the message is still that of the failed erase.
    const std::string reason = database_.errorMessage();
    if (noSpace_ != nullptr && database_.failedForSpace()) noSpace_->report("preferences");
    Log::error("preferences: could not delete \"", key, "\": ", reason);
    throw PreferenceStoreError("could not delete preference \"" + std::string(key) + "\": " + reason);
}

// The lock covers only the database read; opening the value works on the local row. A missing key
// is ordinary and returns quietly, while the other failures are logged here, so callers need not
// log them again.
std::optional<std::vector<unsigned char>> PreferenceStore::readPayload(std::string_view key) const {
    const PreferenceCipher::KeyHash hash = cipher_.keyHash(key);
    PreferenceDatabase::Read row;
    {
        std::lock_guard lock(mutex_);
        row = database_.read(hash);
    }
    if (row.status == PreferenceDatabase::Read::Status::Missing) return std::nullopt;
    if (row.status == PreferenceDatabase::Read::Status::Failed) {
        Log::error("preferences: could not read \"", key, "\": ", row.error);
        return std::nullopt;
    }
    std::optional<std::vector<unsigned char>> payload = cipher_.open(hash, row.sealed);
    if (!payload) payload = cipher_.openNamed(key, row.sealed);
    if (!payload) {
        Log::error("preferences: the stored value of \"", key,
                   "\" does not open (altered, moved from another key or sealed with another device key); "
                   "reading it as absent");
        return std::nullopt;
    }
    // Keeps intFrom from reading past the end of a short payload.
    if (!wellFormed(*payload)) {
        Log::error("preferences: the stored value of \"", key, "\" has an unknown form; reading it as absent");
        return std::nullopt;
    }
    return payload;
}

// Sealing is done before the lock is taken, to keep other threads waiting less. Inside a Batch,
// SQLITE_DONE means only that the row joined the transaction; it can still be lost if the commit
// fails.
void PreferenceStore::writePayload(std::string_view key, std::span<const unsigned char> payload) {
    const PreferenceCipher::KeyHash hash = cipher_.keyHash(key);
    const std::vector<unsigned char> sealed = cipher_.seal(hash, payload);
    std::lock_guard lock(mutex_);
    if (database_.write(hash, sealed) == SQLITE_DONE) return;
    const std::string reason = database_.errorMessage();
    if (noSpace_ != nullptr && database_.failedForSpace()) noSpace_->report("preferences");
    Log::error("preferences: could not save \"", key, "\": ", reason);
    throw PreferenceStoreError("could not save preference \"" + std::string(key) + "\": " + reason);
}

}  // namespace beatfall
