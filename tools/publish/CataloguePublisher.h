#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace beatfall {

// Builds a catalogue folder from a songs folder, in the content server's shapes (CatalogueLayout): the category
// list, each category's song list, the configuration, and per song its level file (the JSON form enciphered with
// the level cipher), preview, full audio and cover, and the category covers.
//
// The songs folder holds "categories.json" (CategorySource), an optional "config.json" (the configuration to
// serve; the defaults otherwise) and one folder per song (SongFolder); folders whose name starts with "_" or "."
// are not songs (a place for category covers). Songs are listed in their category by id.
class CataloguePublisher {
public:
    struct Options {
        std::filesystem::path songsDir;
        std::filesystem::path outDir;
        std::string cipherKeyBase64;  // the setting "levelCipherKey"
        unsigned threads = 0;         // 0: one per core, at most kMostSongsDecodedAtOnce
    };

    // One published song, for the summary.
    struct Song {
        std::int32_t id = 0;
        std::string title;
        std::string category;
        std::string opensBy;  // "free", or the locks: "coins 150", "video", "stars 6", ...
        std::size_t beats = 0;
        std::size_t holds = 0;
        double seconds = 0;
        double previewStart = 0;
        bool cover = false;
        std::int64_t msl = 0;  // the score ceiling published
    };
    struct Report {
        std::vector<Song> songs;  // in list order: category by category
        std::size_t categories = 0;
        bool defaultConfiguration = true;
        std::vector<std::string> warnings;  // "file:line: warning: reason", published all the same
    };

    // Throws PublishError listing every refusal ("file:line: reason", one a line) and writes nothing then; an
    // existing catalogue in outDir is replaced only once the new one is complete. A folder that exists and holds
    // anything but a catalogue is refused rather than replaced.
    static Report publish(const Options& options);

    static constexpr const char* kConfigFile = "config.json";
    // Songs held decoded at once, one a thread: memory stays within a few hundred MB on any machine.
    static constexpr unsigned kMostSongsDecodedAtOnce = 6;
};

}  // namespace beatfall
