#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "play/rules/ErrorAllowance.h"
#include "server/LevelSource.h"
#include "services/LevelCipher.h"

namespace beatfall {

// The levels of the content server, found the way the game finds them: the category list, each category's song
// list, each song's level file, deciphered with the level key. A level once read is kept: its hash is what replays
// name, so a changed level file on the catalogue is another level.
class CatalogueLevelSource : public LevelSource {
public:
    CatalogueLevelSource(std::string catalogueUrl, LevelCipher cipher);
    std::optional<std::string> levelJson(std::int64_t levelId) override;
    // The error allowance of the configuration the catalogue serves the game (read once, when the server starts);
    // a configuration's defaults, with a warning, when it serves none that reads.
    ErrorAllowance::Amounts errorAllowance() const;

private:
    // Reads the category and song lists again and fills `levelUrls_`.
    void readSongLists();
    std::optional<std::string> fetch(const std::string& url) const;

    std::string catalogueUrl_;
    LevelCipher cipher_;
    std::mutex mutex_;
    std::map<std::int64_t, std::string> levelUrls_;
    std::map<std::int64_t, std::string> levels_;
};

}  // namespace beatfall
