#include "engine/storage/PreferenceDatabase.h"

#include <sqlite3.h>

#include <fstream>
#include <utility>

#include "engine/Log.h"
#include "engine/storage/FileSetAside.h"
#include "engine/storage/PreferenceStoreError.h"

namespace beatfall {
namespace {

constexpr int kSchemaVersion = 1;
// Long enough to wait out another process's commit, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMillis = 2000;
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

const char* const kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS preferences (key_hash BLOB PRIMARY KEY NOT NULL, sealed BLOB NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS device_key_check (id INTEGER PRIMARY KEY CHECK (id = 1), sealed BLOB NOT NULL);"
    "PRAGMA user_version = 1;"
    "COMMIT;";

bool meansCorrupt(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

PreferenceDatabase::PreferenceDatabase(std::filesystem::path file) : file_(std::move(file)) { openOrStartAfresh(); }

void PreferenceDatabase::openOrStartAfresh() {
    OpenResult opened = open();
    if (opened.verdict == Verdict::Corrupt) {
        connection_.close();
        const std::filesystem::path aside = FileSetAside::rename(file_, "corrupt", {"-wal", "-shm"});
        Log::error("preferences: database ", file_.string(), " is unreadable (", opened.reason, "); set aside as ",
                   aside.string(), " and started empty");
        opened = open();
    }
    if (opened.verdict != Verdict::Ready) {
        connection_.close();
        Log::error("preferences: cannot open database ", file_.string(), ": ", opened.reason);
        throw PreferenceStoreError("cannot open preferences database " + file_.string() + ": " + opened.reason);
    }
    prepareStatements();
}

std::filesystem::path PreferenceDatabase::startAfresh(std::string_view label) {
    select_ = {};
    upsert_ = {};
    delete_ = {};
    connection_.close();
    const std::filesystem::path aside = FileSetAside::rename(file_, label, {"-wal", "-shm"});
    openOrStartAfresh();
    return aside;
}

PreferenceDatabase::OpenResult PreferenceDatabase::open() {
    // Every check before `configure` only reads, so a file that fails them is set aside exactly as it was found.
    if (OpenResult header = checkHeader(); header.verdict != Verdict::Ready) return header;
    const int result = connection_.open(file_);
    if (result != SQLITE_OK) return failure(result);
    sqlite3_busy_timeout(connection_.handle(), kBusyTimeoutMillis);
    if (OpenResult integrity = checkIntegrity(); integrity.verdict != Verdict::Ready) return integrity;
    bool fresh = false;
    if (OpenResult schema = checkSchema(fresh); schema.verdict != Verdict::Ready) return schema;
    if (OpenResult configured = configure(); configured.verdict != Verdict::Ready) return configured;
    return fresh ? createSchema() : OpenResult{};
}

PreferenceDatabase::OpenResult PreferenceDatabase::checkHeader() const {
    // SQLite takes a file too short for a header for an empty database and would overwrite it.
    std::ifstream in(file_, std::ios::binary);
    if (!in) return {};  // missing: it will be created
    std::string header(kSqliteHeader.size(), '\0');
    in.read(header.data(), static_cast<std::streamsize>(header.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) return {};
    if (got < header.size() || header != kSqliteHeader) return {Verdict::Corrupt, "not an SQLite database"};
    return {};
}

PreferenceDatabase::OpenResult PreferenceDatabase::checkIntegrity() {
    int result = 0;
    const std::string verdict = connection_.queryText("PRAGMA integrity_check", result);
    if (result != SQLITE_ROW) return failure(result);
    if (verdict != "ok") return {Verdict::Corrupt, "integrity check: " + verdict};
    return {};
}

PreferenceDatabase::OpenResult PreferenceDatabase::checkSchema(bool& fresh) {
    // Version and tables are read in one snapshot: another process may be creating the schema right now, and
    // reading them apart could see its tables without its version.
    int result = connection_.exec("BEGIN");
    if (result != SQLITE_OK) return failure(result);
    const std::string version = connection_.queryText("PRAGMA user_version", result);
    const bool versionRead = result == SQLITE_ROW;
    const std::string tables = versionRead ? connection_.queryText("SELECT count(*) FROM sqlite_schema", result) : "";
    const int readResult = result;
    connection_.exec("COMMIT");
    if (readResult != SQLITE_ROW) return failure(readResult);
    fresh = version == "0" && tables == "0";
    if (fresh) return {};
    if (version != std::to_string(kSchemaVersion)) return {Verdict::Corrupt, "unknown layout version " + version};
    for (const char* probe :
         {"SELECT key_hash, sealed FROM preferences LIMIT 0", "SELECT id, sealed FROM device_key_check LIMIT 0"}) {
        if (!connection_.prepare(probe).valid()) {
            return {Verdict::Corrupt, "unknown table layout: " + connection_.errorMessage()};
        }
    }
    return {};
}

PreferenceDatabase::OpenResult PreferenceDatabase::configure() {
    int result = 0;
    const std::string mode = connection_.queryText("PRAGMA journal_mode = WAL", result);
    if (result != SQLITE_ROW) return failure(result);
    if (mode != "wal") Log::warning("preferences: ", file_.string(), " stays in journal mode ", mode);
    // FULL: a commit has reached the disk, not only the operating system, before a set returns.
    result = connection_.exec("PRAGMA synchronous = FULL");
    if (result != SQLITE_OK) return failure(result);
    return {};
}

PreferenceDatabase::OpenResult PreferenceDatabase::createSchema() {
    const int result = connection_.exec(kCreateSchema);
    if (result == SQLITE_OK) return {};
    OpenResult outcome = failure(result);
    connection_.exec("ROLLBACK");
    return outcome;
}

PreferenceDatabase::OpenResult PreferenceDatabase::failure(int result) const {
    return {meansCorrupt(result) ? Verdict::Corrupt : Verdict::Unavailable, connection_.errorMessage()};
}

void PreferenceDatabase::prepareStatements() {
    select_ = connection_.prepare("SELECT sealed FROM preferences WHERE key_hash = ?1");
    upsert_ = connection_.prepare("INSERT OR REPLACE INTO preferences (key_hash, sealed) VALUES (?1, ?2)");
    delete_ = connection_.prepare("DELETE FROM preferences WHERE key_hash = ?1");
    if (!select_.valid() || !upsert_.valid() || !delete_.valid()) {
        throw PreferenceStoreError("cannot prepare preference statements: " + connection_.errorMessage());
    }
}

PreferenceDatabase::Read PreferenceDatabase::readOne(SqliteStatement& statement) {
    SqliteStatementUse use(statement);
    const int result = statement.step();
    if (result == SQLITE_ROW) return {Read::Status::Found, statement.columnBlob(0), {}};
    if (result == SQLITE_DONE) return {Read::Status::Missing, {}, {}};
    return {Read::Status::Failed, {}, connection_.errorMessage()};
}

PreferenceDatabase::Read PreferenceDatabase::read(std::span<const unsigned char> keyHash) {
    select_.bindBlob(1, keyHash);
    return readOne(select_);
}

int PreferenceDatabase::write(std::span<const unsigned char> keyHash, std::span<const unsigned char> sealed) {
    SqliteStatementUse use(upsert_);
    upsert_.bindBlob(1, keyHash);
    upsert_.bindBlob(2, sealed);
    return upsert_.step();
}

int PreferenceDatabase::erase(std::span<const unsigned char> keyHash) {
    SqliteStatementUse use(delete_);
    delete_.bindBlob(1, keyHash);
    return delete_.step();
}

PreferenceDatabase::Read PreferenceDatabase::readKeyCheck() {
    SqliteStatement statement = connection_.prepare("SELECT sealed FROM device_key_check WHERE id = 1");
    if (!statement.valid()) return {Read::Status::Failed, {}, connection_.errorMessage()};
    return readOne(statement);
}

int PreferenceDatabase::writeKeyCheck(std::span<const unsigned char> sealed) {
    SqliteStatement statement =
        connection_.prepare("INSERT OR REPLACE INTO device_key_check (id, sealed) VALUES (1, ?1)");
    if (!statement.valid()) return statement.prepareResult();
    statement.bindBlob(1, sealed);
    return statement.step();
}

int PreferenceDatabase::claimKeyCheck(std::span<const unsigned char> sealed) {
    // One statement, so one transaction: of several stores adopting the same new database at once, exactly one
    // writes the check, and none mistakes another's first value for a database sealed with a foreign key.
    SqliteStatement statement = connection_.prepare(
        "INSERT INTO device_key_check (id, sealed) SELECT 1, ?1 "
        "WHERE NOT EXISTS (SELECT 1 FROM device_key_check) AND NOT EXISTS (SELECT 1 FROM preferences)");
    if (!statement.valid()) return statement.prepareResult();
    statement.bindBlob(1, sealed);
    return statement.step();
}

bool PreferenceDatabase::hasPreferences() {
    int result = 0;
    const std::string exists = connection_.queryText("SELECT EXISTS (SELECT 1 FROM preferences)", result);
    // When we cannot tell, assume there are values: the caller then keeps them rather than adopting them.
    return result != SQLITE_ROW || exists != "0";
}

}  // namespace beatfall
