/*
 * Puts a VFS in front of SQLite's default one that can refuse writes as if the disk were full or
 * the quota used up. Opening a file creates a wrapper with the real file stored right behind it,
 * and SQLite then calls the methods in this file's table. Most calls pass straight to the real
 * file; those that need room first ask the shared disk object whether it is full. A refusal is
 * remembered for each file, so SQLite can later ask for the system error behind it. The VFS is the
 * default from construction to destruction, so databases must be closed before the object goes.
 */
#include "support/FullDiskVfs.h"

#include <cerrno>
#include <stdexcept>

namespace beatfall::testing {
namespace {

// Our file in front of the real one, which SQLite lets us place right behind it.
struct WrappedFile {
    // Must stay the first member: SQLite knows only a sqlite3_file pointer, and wrapped() casts
    // that same address back to the whole struct.
    sqlite3_file base;
    const FullDiskVfs* disk;
    int lastRefusal;  // the system error of the last write refused, or 0
    // The real file begins just past this struct, in the extra bytes that the constructor adds to
    // szOsFile.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

WrappedFile& wrapped(sqlite3_file* file) { return *reinterpret_cast<WrappedFile*>(file); }
const sqlite3_io_methods& realMethods(sqlite3_file* file) { return *wrapped(file).real()->pMethods; }

int close(sqlite3_file* file) { return realMethods(file).xClose(wrapped(file).real()); }
int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return realMethods(file).xRead(wrapped(file).real(), buffer, amount, offset);
}
// Refuses as the real file system would, keeping the system error for SQLITE_FCNTL_LAST_ERRNO.
int refuse(sqlite3_file* file) {
    // Kept per file because errno may be overwritten by other calls before SQLite asks for it.
    wrapped(file).lastRefusal = wrapped(file).disk->systemError();
    // SQLite asks the file system for the thread's errno after an I/O error (sqlite3_system_errno).
    errno = wrapped(file).lastRefusal;
    return wrapped(file).disk->refusal();
}

int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Asked on every write, so a disk that fills up while a database is open affects files opened
    // earlier.
    if (wrapped(file).disk->isFull()) return refuse(file);
    return realMethods(file).xWrite(wrapped(file).real(), buffer, amount, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) {
    // With a full disk and an 8192-byte file, truncating to 4096 or to 8192 passes and 12288 is
    // refused. If the size can't be read, the real file decides.
    sqlite3_int64 now = 0;
    // Shrinking frees room; only growing needs it.
    if (wrapped(file).disk->isFull() && realMethods(file).xFileSize(wrapped(file).real(), &now) == SQLITE_OK &&
        size > now) {
        return refuse(file);
    }
    return realMethods(file).xTruncate(wrapped(file).real(), size);
}
int sync(sqlite3_file* file, int flags) { return realMethods(file).xSync(wrapped(file).real(), flags); }
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realMethods(file).xFileSize(wrapped(file).real(), size);
}
int lock(sqlite3_file* file, int level) { return realMethods(file).xLock(wrapped(file).real(), level); }
int unlock(sqlite3_file* file, int level) { return realMethods(file).xUnlock(wrapped(file).real(), level); }
int checkReservedLock(sqlite3_file* file, int* out) {
    return realMethods(file).xCheckReservedLock(wrapped(file).real(), out);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
    // Answers for our own refusals, which the real file never saw. With 0 there has been none, and
    // the question goes on to the real file.
    if (op == SQLITE_FCNTL_LAST_ERRNO && wrapped(file).lastRefusal != 0) {
        *static_cast<int*>(argument) = wrapped(file).lastRefusal;
        return SQLITE_OK;
    }
    // Growing the file ahead of its writes takes room too.
    if (op == SQLITE_FCNTL_SIZE_HINT && wrapped(file).disk->isFull()) return refuse(file);
    return realMethods(file).xFileControl(wrapped(file).real(), op, argument);
}
int sectorSize(sqlite3_file* file) { return realMethods(file).xSectorSize(wrapped(file).real()); }
int deviceCharacteristics(sqlite3_file* file) {
    return realMethods(file).xDeviceCharacteristics(wrapped(file).real());
}
int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return realMethods(file).xShmMap(wrapped(file).real(), region, size, extend, out);
}
int shmLock(sqlite3_file* file, int offset, int n, int flags) {
    return realMethods(file).xShmLock(wrapped(file).real(), offset, n, flags);
}
void shmBarrier(sqlite3_file* file) { realMethods(file).xShmBarrier(wrapped(file).real()); }
int shmUnmap(sqlite3_file* file, int deleteFlag) {
    return realMethods(file).xShmUnmap(wrapped(file).real(), deleteFlag);
}
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return realMethods(file).xFetch(wrapped(file).real(), offset, amount, out);
}
int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return realMethods(file).xUnfetch(wrapped(file).real(), offset, pointer);
}

// Memory-mapped writes would pass by xWrite: fetch is left out (version 2), so SQLite always writes.
const sqlite3_io_methods kMethods = {2,       close,     read,       write,  truncate, sync,
                                     fileSize, lock,     unlock,     checkReservedLock, fileControl,
                                     sectorSize, deviceCharacteristics, shmMap, shmLock, shmBarrier, shmUnmap,
                                     fetch,   unfetch};

}  // namespace

FullDiskVfs::FullDiskVfs() : real_(sqlite3_vfs_find(nullptr)) {
    if (real_ == nullptr) throw std::runtime_error("SQLite has no default file system to wrap");
    // Starts from a copy, so deleting, path handling, time and the rest stay the real file
    // system's own; only the fields set below differ.
    vfs_ = *real_;
    vfs_.zName = "beatfall-full-disk";
    // SQLite allocates this many bytes for each file it opens, so it has to cover the wrapper and
    // the real file behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(WrappedFile)) + real_->szOsFile;
    // Lets the static open() find this object again. SQLite keeps the address of vfs_ too, so the
    // object must not move while registered.
    vfs_.pAppData = this;
    vfs_.xOpen = &FullDiskVfs::open;
    // The copy brought along the real VFS's link in SQLite's list, which isn't ours; registering
    // sets a new one.
    vfs_.pNext = nullptr;
    // The 1 makes it the default, so connections that name no VFS go through it without any change
    // to the code under test.
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the full-disk VFS");
}

FullDiskVfs::~FullDiskVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the real VFS again with 1 makes it the default once more for the tests that
    // follow.
    sqlite3_vfs_register(real_, 1);
}

// Keeps the two faults apart at system level: ENOSPC for a full disk, EDQUOT for a used-up quota.
int FullDiskVfs::systemError() const { return fault_ == Fault::DiskFull ? ENOSPC : EDQUOT; }

int FullDiskVfs::open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto& self = *static_cast<FullDiskVfs*>(vfs->pAppData);
    WrappedFile& ours = wrapped(file);
    // SQLite calls xClose only when this pointer is set, so it stays null until the real open has
    // run.
    ours.base.pMethods = nullptr;
    ours.disk = &self;
    ours.lastRefusal = 0;
    // The real open gets its own VFS, not ours, because the pAppData in ours points to this
    // object.
    const int result = self.real_->xOpen(self.real_, name, ours.real(), flags, outFlags);
    // Follows the real file and not the result code: a failed open may still set its methods, and
    // then SQLite must call our close so the real file is closed as well.
    if (ours.real()->pMethods != nullptr) ours.base.pMethods = &kMethods;
    return result;
}

}  // namespace beatfall::testing
