#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace beatfall {

// Where the server finds the level a replay is judged against: the deciphered JSON of the catalogue's level file.
class LevelSource {
public:
    virtual ~LevelSource() = default;
    // nullopt when the catalogue has no such level.
    virtual std::optional<std::string> levelJson(std::int64_t levelId) = 0;
};

}  // namespace beatfall
