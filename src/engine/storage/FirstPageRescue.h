#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/SqliteConnection.h"

namespace beatfall {

// Reads past a damaged first page, and past a damaged page of the tree. The first page of an SQLite file holds
// its header and its table of tables; one flipped byte there makes the whole file unreadable, though the pages of
// the rows are intact. Our layout is always made by the same statements, so a first page made afresh by them fits
// the file's other pages: the copy with that page in place of its own opens, in memory, and gives up the rows. A
// damaged inner page of the tree hides every page below it; naming each page in turn as the table's root reads
// the rows of every page that is still whole. Rows so found are only as good as the owner's check of them (the
// store's seal): a page no longer in use may hold an older value.
class FirstPageRescue {
public:
    // An in-memory copy of `file` (writes change only the copy) whose first page is a fresh one made by
    // `createSchema`; a closed connection when the file is not a regular file, is empty or larger than
    // kMostBytes, or the copy does not open. Never follows a link, never waits on a FIFO, never changes the file.
    static SqliteConnection open(const std::filesystem::path& file, const std::string& createSchema);
    // Makes `page` the root of `table` in such a copy, so a read of the table reads the tree below that page.
    // False when the copy will not take it.
    static bool rootTableAt(SqliteConnection& copy, const std::string& table, std::int64_t page);
    // The pages of the copy.
    static std::int64_t pageCount(const SqliteConnection& copy);

    static constexpr std::size_t kMostBytes = 64 * 1024 * 1024;
};

}  // namespace beatfall
