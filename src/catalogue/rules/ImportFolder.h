#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/rules/SongImporter.h"

namespace beatfall {

// The data folder's `import` folder: what a player puts there (or drops on the window) is imported, one entry at a
// time; an entry is a file, or a folder imported as one song folder (its charts with their audio, or, when it
// holds no chart, each song in it charted from its sound). An imported entry moves to `imported/`; a refused one
// to `refused/`, beside a text file "<name>.txt" that says why. A name taken there gets " (2)", " (3)"….
class ImportFolder {
public:
    static constexpr const char* kFolderName = "import";
    static constexpr const char* kImportedName = "imported";
    static constexpr const char* kRefusedName = "refused";

    struct Outcome {
        std::string name;  // the entry's file name
        std::vector<SongImporter::Song> songs;
        std::string reason;  // why it was refused; empty when it was imported
        bool imported() const { return reason.empty(); }
    };

    explicit ImportFolder(std::filesystem::path folder);

    // The entries waiting, in name order (the imported/ and refused/ folders and hidden files are not entries).
    std::vector<std::filesystem::path> waiting() const;
    // Copies a dropped file or folder in, so the player's own stays where it was. Returns the entry, or throws
    // std::filesystem::filesystem_error when it cannot be copied.
    std::filesystem::path bringIn(const std::filesystem::path& dropped) const;
    // Imports one entry and moves it where it belongs.
    Outcome importEntry(SongImporter& importer, const std::filesystem::path& entry) const;

    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path freeName(const std::filesystem::path& folder, const std::filesystem::path& name) const;
    void moveAside(const std::filesystem::path& entry, const Outcome& outcome) const;

    std::filesystem::path folder_;
};

}  // namespace beatfall
