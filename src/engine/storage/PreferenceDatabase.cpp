#include "engine/storage/PreferenceDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/NoSpaceNotice.h"
#include "engine/storage/FileSetAside.h"
#include "engine/storage/FirstPageRescue.h"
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

constexpr std::size_t kHeaderBytes = 100;

// The header's read and write versions are 1 (rollback journal) or 2 (WAL), its schema format at most 4 (0 while
// the schema is still only in the WAL). One flipped bit there makes SQLite refuse to write, or to open, a file
// whose pages are whole.
bool headerVersionsKnown(const std::string& header) {
    const auto byte = [&header](std::size_t at) { return static_cast<unsigned char>(header[at]); };
    const bool journalVersions = (byte(18) == 1 || byte(18) == 2) && (byte(19) == 1 || byte(19) == 2);
    const bool schemaFormat = byte(44) == 0 && byte(45) == 0 && byte(46) == 0 && byte(47) <= 4;
    return journalVersions && schemaFormat;
}

bool meansCorrupt(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool meansBusy(int result) {
    const int primary = result & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

PreferenceDatabase::PreferenceDatabase(std::filesystem::path file, RowFilter keep)
    : file_(std::move(file)), keep_(std::move(keep)) {
    openOrStartAfresh();
}

void PreferenceDatabase::openOrStartAfresh() {
    OpenResult opened = openWaitingOutOthers();
    std::vector<Row> salvaged;
    if (opened.verdict == Verdict::Corrupt) {
        std::size_t readable = 0;
        salvaged = rowsToKeep(readable, rowsOfDamagedFile());
        connection_.close();
        const std::filesystem::path aside = FileSetAside::rename(file_, "corrupt", {"-wal", "-shm"});
        Log::error("preferences: database ", file_.string(), " is unreadable (", opened.reason, "); set aside as ",
                   aside.string(), " and started again with the ", salvaged.size(), " of its values that still open (",
                   readable, " readable)");
        opened = openWaitingOutOthers();
    }
    if (opened.verdict != Verdict::Ready) {
        connection_.close();
        Log::error("preferences: cannot open database ", file_.string(), ": ", opened.reason);
        throw PreferenceStoreError("cannot open preferences database " + file_.string() + ": " + opened.reason);
    }
    prepareStatements();
    restore(salvaged);
}

PreferenceDatabase::Fresh PreferenceDatabase::startAfresh(std::string_view label) {
    Fresh fresh;
    std::vector<Row> kept = rowsToKeep(fresh.readable, readableRows());
    fresh.kept = kept.size();
    select_ = {};
    upsert_ = {};
    delete_ = {};
    connection_.close();
    fresh.aside = FileSetAside::rename(file_, label, {"-wal", "-shm"});
    openOrStartAfresh();
    restore(kept);
    return fresh;
}

PreferenceDatabase::OpenResult PreferenceDatabase::openWaitingOutOthers() {
    // SQLite answers some lock conflicts at once instead of calling the busy handler, notably while another
    // connection switches a brand-new file to WAL. Those are waited out here, as long as the busy time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMillis);
    auto pause = std::chrono::milliseconds(1);
    OpenResult opened = open();
    while (opened.verdict == Verdict::Busy && std::chrono::steady_clock::now() < deadline) {
        connection_.close();
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
        opened = open();
    }
    return opened;
}

std::vector<PreferenceDatabase::Row> PreferenceDatabase::readableRows() const {
    std::vector<Row> rows = rowsIn(connection_);
    if (!rows.empty()) return rows;
    rows = rowsIn(FirstPageRescue::open(file_, kCreateSchema));
    if (!rows.empty()) {
        Log::warning("preferences: the first page of ", file_.string(), " is damaged; ", rows.size(),
                     " rows are read under a fresh one");
    }
    return rows;
}

std::vector<PreferenceDatabase::Row> PreferenceDatabase::rowsIn(const SqliteConnection& connection) {
    // A damaged page ends a scan; scanning from both ends reaches the rows on either side of it.
    std::vector<Row> rows;
    if (connection.handle() == nullptr) return rows;
    for (const char* order : {"ASC", "DESC"}) {
        SqliteStatement scan =
            connection.prepare(std::string("SELECT key_hash, sealed FROM preferences ORDER BY key_hash ") + order);
        if (!scan.valid()) return rows;
        std::vector<Row> scanned;
        while (scan.step() == SQLITE_ROW) scanned.push_back(Row{scan.columnBlob(0), scan.columnBlob(1)});
        addNewRows(rows, std::move(scanned));
    }
    return rows;
}

std::vector<PreferenceDatabase::Row> PreferenceDatabase::rowsPageByPage() const {
    std::vector<Row> rows;
    SqliteConnection copy = FirstPageRescue::open(file_, kCreateSchema);
    const std::int64_t pages = FirstPageRescue::pageCount(copy);
    // Page 1 is the fresh one; every other page may be a whole piece of the tree.
    for (std::int64_t page = 2; page <= pages; ++page) {
        if (FirstPageRescue::rootTableAt(copy, "preferences", page)) addNewRows(rows, rowsIn(copy));
    }
    return rows;
}

void PreferenceDatabase::addNewRows(std::vector<Row>& rows, std::vector<Row> more) {
    for (Row& row : more) {
        const bool seen =
            std::any_of(rows.begin(), rows.end(), [&row](const Row& other) { return other.keyHash == row.keyHash; });
        if (!seen) rows.push_back(std::move(row));
    }
}

std::vector<PreferenceDatabase::Row> PreferenceDatabase::rowsOfDamagedFile() const {
    std::vector<Row> rows = readableRows();
    // What the tree no longer reaches; a row the tree still gives is the one in use, so it comes first.
    addNewRows(rows, rowsPageByPage());
    return rows;
}

std::vector<PreferenceDatabase::Row> PreferenceDatabase::rowsToKeep(std::size_t& readable,
                                                                    std::vector<Row> rows) const {
    readable = rows.size();
    std::erase_if(rows, [this](const Row& row) { return !keep_ || !keep_(row.keyHash, row.sealed); });
    return rows;
}

void PreferenceDatabase::restore(const std::vector<Row>& rows) {
    if (rows.empty()) return;
    bool written = connection_.exec("BEGIN IMMEDIATE") == SQLITE_OK;
    for (const Row& row : rows) written = written && write(row.keyHash, row.sealed) == SQLITE_DONE;
    if (written && connection_.exec("COMMIT") == SQLITE_OK) return;
    const std::string reason = errorMessage();
    connection_.exec("ROLLBACK");
    // They are still in the file set aside.
    Log::error("preferences: could not carry ", rows.size(), " values over into ", file_.string(), ": ", reason);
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
    // O_NOFOLLOW and O_NONBLOCK: a link, FIFO or device planted under the name must neither redirect nor block
    // us, and the type is checked on what was opened. SQLite opens the name again; a swap in between is someone
    // with the player's own rights, and SQLite's own NOFOLLOW still refuses a link.
    const int descriptor = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) return {};  // missing: it will be created
        if (errno == ELOOP) return {Verdict::Corrupt, "a link, not a regular file"};
        return {Verdict::Unavailable, std::string("cannot open: ") + std::strerror(errno)};
    }
    struct stat status {};
    const bool inspected = ::fstat(descriptor, &status) == 0;
    const int inspectError = errno;
    std::string header(kHeaderBytes, '\0');
    const ssize_t got = inspected && S_ISREG(status.st_mode) ? ::pread(descriptor, header.data(), header.size(), 0) : 0;
    const int readError = errno;
    ::close(descriptor);
    if (!inspected) return {Verdict::Unavailable, std::string("cannot inspect: ") + std::strerror(inspectError)};
    if (!S_ISREG(status.st_mode)) return {Verdict::Corrupt, "not a regular file"};
    if (got < 0) return {Verdict::Unavailable, std::string("cannot read: ") + std::strerror(readError)};
    // SQLite takes a file too short for a header for an empty database and would overwrite it.
    if (got == 0) return {};
    if (static_cast<std::size_t>(got) < kSqliteHeader.size() || !header.starts_with(kSqliteHeader)) {
        return {Verdict::Corrupt, "not an SQLite database"};
    }
    if (static_cast<std::size_t>(got) == header.size() && !headerVersionsKnown(header)) {
        return {Verdict::Corrupt, "its header names versions SQLite never wrote"};
    }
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
    const Verdict verdict = meansCorrupt(result) ? Verdict::Corrupt
                            : meansBusy(result)  ? Verdict::Busy
                                                 : Verdict::Unavailable;
    return {verdict, errorMessage()};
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

int PreferenceDatabase::begin() { return connection_.exec("BEGIN IMMEDIATE"); }

int PreferenceDatabase::commit() { return connection_.exec("COMMIT"); }

// A transaction SQLite already ended after a failed write answers with an error that changes nothing.
void PreferenceDatabase::rollback() { connection_.exec("ROLLBACK"); }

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

std::string PreferenceDatabase::errorMessage() const {
    return failedForSpace() ? std::string(NoSpaceNotice::kPlainReason) : connection_.errorMessage();
}

bool PreferenceDatabase::failedForSpace() const {
    sqlite3* handle = connection_.handle();
    if (handle == nullptr) return false;
    // A short write says SQLITE_FULL; a write refused outright (a quota, a file-size limit) is only an I/O error,
    // and sqlite3_system_errno has often been overwritten by then. The files keep their own last errno.
    const int failed = sqlite3_extended_errcode(handle) & 0xff;
    if (failed == SQLITE_FULL) return true;
    // The shared-memory index growing at open (SQLITE_IOERR_SHMSIZE) keeps its errno only here.
    if (failed == SQLITE_IOERR && NoSpaceNotice::meansNoSpace(sqlite3_system_errno(handle))) return true;
    int mainError = 0;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_LAST_ERRNO, &mainError);
    int logError = 0;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log != nullptr &&
        log->pMethods != nullptr) {
        log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &logError);
    }
    return NoSpaceNotice::meansNoSpace(mainError) || NoSpaceNotice::meansNoSpace(logError);
}

bool PreferenceDatabase::hasPreferences() {
    int result = 0;
    const std::string exists = connection_.queryText("SELECT EXISTS (SELECT 1 FROM preferences)", result);
    // When we cannot tell, assume there are values: the caller then keeps them rather than adopting them.
    return result != SQLITE_ROW || exists != "0";
}

}  // namespace beatfall
