#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "level/rules/LevelTextParser.h"
#include "level/rules/MusicItem.h"

namespace beatfall {

class NoSpaceNotice;

// The developer test level: a chart ("final.txt") and its audio ("final.mp3") dropped into the "ZRV4T" folder of
// the data folder are played instead of the tutorial or the menu, and stored as a publishable level file.
// These are the pieces of that path that do not wait on files or screens.
class TestLevelFiles {
public:
    static constexpr std::string_view folderName = "ZRV4T";
    static constexpr std::string_view chartFileName = "final.txt";
    static constexpr std::string_view audioFileName = "final.mp3";
    static constexpr std::string_view identityFileName = "id.txt";
    static constexpr int32_t defaultId = LevelTextParser::defaultId;
    static constexpr std::string_view defaultTitle = LevelTextParser::defaultTitle;
    // Time the level runs on after its last note.

    struct Identity {
        int32_t id = defaultId;
        std::string title = std::string(defaultTitle);
        bool operator==(const Identity&) const = default;
    };

    using Encipher = std::function<std::string(const std::string&)>;

    static std::filesystem::path folderIn(const std::filesystem::path& dataDir);
    // Both the chart and its audio are needed; "id.txt" is optional.
    static bool hasTestLevel(const std::filesystem::path& folder);

    // "id.txt": the id on its first line, the title (kept as written) on its second. Without a second line the
    // defaults stay; a first line that is not a 32-bit integer is logged and leaves the default id.
    static Identity identityFrom(std::string_view idText);

    static std::string musicUrlFor(std::string_view baseUrl, int32_t id);

    // "<id>_<title>.txt", with every character of the title that is not a letter or a digit (any script) turned
    // into "_", so that no title can leave the folder or make an invalid name. An empty title (an "id.txt" whose
    // second line is empty) gives "<id>_.txt": the name always shows the title the level carries.
    static std::string storedFileName(int32_t id, std::string_view title);

    // Replaces the stored level file in `folder` with the level's JSON form, enciphered unless the id is the
    // default: written under a temporary name and renamed over the old file once complete, so the old file stays
    // whole until the new one is. Returns the file written; a failure is logged, gives nothing and leaves the
    // previous file; one for want of space is also reported to `noSpace` when given.
    static std::optional<std::filesystem::path> storeLevel(const std::filesystem::path& folder, const MusicItem& level,
                                                           const Encipher& encipher, NoSpaceNotice* noSpace = nullptr);
    // The same, enciphered by the native module (AndroidCaller::encrypt), as the server's level files are.
    static std::optional<std::filesystem::path> storeLevel(const std::filesystem::path& folder, const MusicItem& level);
    static std::optional<std::filesystem::path> storeLevel(const std::filesystem::path& folder, const MusicItem& level,
                                                           NoSpaceNotice& noSpace);
};

}  // namespace beatfall
