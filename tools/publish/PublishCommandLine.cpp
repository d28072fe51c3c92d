/*
 * Reads the tool's arguments into a PublishOptions in one pass, then checks the number of folders.
 * Options may stand before, between or after the folders, whose own order decides which is the
 * songs folder and which the output. Nothing here looks at the disk, so the paths come back as
 * they were typed.
 */
#include "publish/PublishCommandLine.h"

#include <vector>

namespace beatfall {

PublishOptions PublishCommandLine::parse(std::span<const std::string_view> arguments) {
    PublishOptions options;
    std::vector<std::string_view> folders;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Does not return at once: an unknown option later in the line is still refused.
            options.help = true;
        } else if (argument == "--settings") {
            if (i + 1 >= arguments.size()) throw PublishUsageError("--settings needs a file");
            if (options.settings) throw PublishUsageError("--settings is given twice");
            // Moving `i` on takes the file out of the loop, or it would be counted as a folder.
            // The next argument is taken whatever it looks like, even with a leading dash.
            options.settings = std::string(arguments[++i]);
        } else if (argument.starts_with("-")) {
            // A folder whose name starts with a dash ends up here too. Written as "./-songs" it is
            // taken as a folder.
            throw PublishUsageError("unknown option " + std::string(argument));
        } else {
            folders.push_back(argument);
        }
    }
    // Must come before the count of folders, so that --help alone is not answered with an error.
    // The folders stay empty in that case, and the caller has to test `help` first.
    if (options.help) return options;
    if (folders.size() != 2) {
        throw PublishUsageError(folders.size() < 2 ? "give the songs folder and the output folder"
                                                   : "only two folders: the songs folder and the output folder");
    }
    options.songsDir = std::string(folders[0]);
    options.outDir = std::string(folders[1]);
    return options;
}

std::string PublishCommandLine::usage() {
    return "usage: beatfall-publish SONGS_DIR OUT_DIR [--settings FILE]\n"
           "  Publishes the songs of SONGS_DIR as a catalogue folder OUT_DIR in the content server's shapes.\n"
           "  SONGS_DIR holds categories.json, an optional config.json and one folder per song with song.json,\n"
           "  chart.txt or chart.json, music.mp3 and an optional cover.jpg. Level files are enciphered with the\n"
           "  setting levelCipherKey of FILE (the build's assets/settings.json by default).\n";
}

}  // namespace beatfall
