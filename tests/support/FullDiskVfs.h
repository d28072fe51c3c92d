#pragma once

#include <sqlite3.h>

#include <atomic>

namespace beatfall::testing {

// A disk that fills up on cue, for SQLite: while it lives it is the default file system of every database opened,
// passing everything through to the real one until fill(); from then on every write and growth fails the way
// SQLite's own file system reports it: SQLITE_FULL for a full disk (ENOSPC), or an I/O error whose system error
// is a full quota (EDQUOT), which SQLite itself calls a "disk I/O error". Reads go on working.
class FullDiskVfs {
public:
    FullDiskVfs();
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    enum class Fault { DiskFull, QuotaFull };

    void fill(Fault fault = Fault::DiskFull) {
        fault_ = fault;
        full_ = true;
    }
    void makeRoom() { full_ = false; }
    bool isFull() const { return full_; }
    // What a refused write answers, and the system error the file then reports as its last.
    int refusal() const { return fault_ == Fault::DiskFull ? SQLITE_FULL : SQLITE_IOERR_WRITE; }
    int systemError() const;

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags);

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<bool> full_ = false;
    std::atomic<Fault> fault_ = Fault::DiskFull;
};

}  // namespace beatfall::testing
