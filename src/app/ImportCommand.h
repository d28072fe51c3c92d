#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace beatfall {

// `beatfall import FILE...`: adds the songs of each file to the player's own library (SongImporter) and prints one
// JSON line per song made on standard output; a file refused, or a difficulty left out, is said on standard error
// with the reason. Returns 1 when any file was refused (the others are added all the same), else 0.
class ImportCommand {
public:
    // Over the data folder of the installed game context, `dataDir`; its stored data is brought up to date first,
    // as start-up does, so that songs imported before the first launch are not taken for an older version's.
    static int run(const std::filesystem::path& dataDir, const std::vector<std::string>& files);
};

}  // namespace beatfall
