/*
 * Turns the command line into one of two jobs, composing a song or writing the categories, and
 * hands it to SampleJob. One pass over the options fills local variables, a single check then
 * judges the combination, and only after that does work start. The exit status is 0 for success or
 * help, 2 for a bad command line and 1 when the job throws.
 */
#include <charconv>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "samples/SampleJob.h"

namespace {

constexpr const char* usage =
    "usage: beatfall-samples --song ID --soundfont FILE --fonts DIR --out SONGS_DIR\n"
    "       beatfall-samples --categories --fonts DIR --out SONGS_DIR\n"
    "  Composes one song of the sample catalogue (music, chart, song.json, cover) into SONGS_DIR/song_ID,\n"
    "  or writes its categories.json and category covers. beatfall-publish makes the catalogue of SONGS_DIR.\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace beatfall;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::optional<std::int32_t> song;
    bool categories = false;
    std::string soundfont;
    std::string fonts;
    std::string out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        // An option given last has no value, so it skips the branches that need one and ends in
        // the error branch with the unknown options.
        const bool hasValue = i + 1 < arguments.size();
        if (option == "--categories") {
            categories = true;
        } else if (option == "--help") {
            std::cout << usage;
            return 0;
        } else if (hasValue && option == "--song") {
            std::int32_t id = 0;
            const std::string_view value = arguments[++i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), id);
            // from_chars reports no error when it stops early: 12x parses as 12 and is refused
            // only because the end pointer falls short of the value's end.
            if (error != std::errc() || end != value.data() + value.size()) {
                std::cerr << "beatfall-samples: --song needs a song id, not \"" << value << "\"\n" << usage;
                return 2;
            }
            song = id;
        } else if (hasValue && option == "--soundfont") {
            soundfont = arguments[++i];
        } else if (hasValue && option == "--fonts") {
            fonts = arguments[++i];
        } else if (hasValue && option == "--out") {
            out = arguments[++i];
        } else {
            std::cerr << "beatfall-samples: unknown option or missing value: " << option << "\n" << usage;
            return 2;
        }
    }
    // Comparing the two flags for equality rejects both jobs at once as well as neither. The sound
    // font is demanded only for a song.
    if (song.has_value() == categories || out.empty() || fonts.empty() || (song && soundfont.empty())) {
        std::cerr << "beatfall-samples: give --song ID with --soundfont, or --categories; and --fonts and --out\n"
                  << usage;
        return 2;
    }
    try {
        if (song) {
            const auto result = SampleJob::writeSong(*song, soundfont, fonts, out);
            std::cout << "song " << *song << ": " << result.seconds << " s, " << result.beats << " beats, "
                      << result.holds << " held notes\n";
        } else {
            SampleJob::writeCategories(fonts, out);
        }
    } catch (const std::exception& error) {
        std::cerr << "beatfall-samples: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
