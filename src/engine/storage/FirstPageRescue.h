#pragma once

#include <filesystem>
#include <string>

#include "engine/storage/SqliteConnection.h"

namespace beatfall {

// Reads past a damaged first page. The first page of an SQLite file holds its header and its table of tables;
// one flipped byte there makes the whole file unreadable, though the pages of the rows are intact. Our layout is
// always made by the same statements, so a first page made afresh by them fits the file's other pages: the copy
// with that page in place of its own opens, read-only and in memory, and gives up the rows. The rows are only as
// good as the owner's check of them (the store's seal).
class FirstPageRescue {
public:
    // An in-memory, read-only copy of `file` whose first page is a fresh one made by `createSchema`; a closed
    // connection when the file is not a regular file, is empty or larger than kMostBytes, or the copy does not
    // open. Never follows a link, never waits on a FIFO, never changes the file.
    static SqliteConnection open(const std::filesystem::path& file, const std::string& createSchema);

    static constexpr std::size_t kMostBytes = 64 * 1024 * 1024;
};

}  // namespace beatfall
