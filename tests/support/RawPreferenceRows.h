#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace beatfall::testing {

// Edits the sealed values straight in the preference database file, the way someone with access to the device
// (or a failing disk) could.
class RawPreferenceRows {
public:
    using Blob = std::vector<unsigned char>;

    explicit RawPreferenceRows(const std::filesystem::path& file);
    ~RawPreferenceRows();
    RawPreferenceRows(const RawPreferenceRows&) = delete;
    RawPreferenceRows& operator=(const RawPreferenceRows&) = delete;

    // Every row: its key hash and its sealed value.
    std::vector<std::pair<Blob, Blob>> all() const;
    void replaceSealed(const Blob& keyHash, const Blob& sealed);

private:
    sqlite3* database_ = nullptr;
};

}  // namespace beatfall::testing
