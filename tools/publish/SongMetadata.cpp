/*
 * Turns a song's JSON into a SongMetadata and gathers problems as located lines rather than
 * stopping at the first bad value. A file that cannot be read, broken JSON or a root that is not
 * an object ends the read at once with a single refusal. After that the fields are checked
 * independently through a shared Reader, and a refused value leaves its field at the default. The
 * result is therefore returned either way, and a caller has to look at the refusals before relying
 * on it.
 */
#include "publish/SongMetadata.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "game/ImportedSongIds.h"
#include "publish/PublishError.h"
#include "publish/SourceText.h"

namespace beatfall {
namespace {

// The tutorial's id: it is built into the game and never published.
constexpr std::int32_t builtInSongId = 1;

// Ties the checks to one file's text, so that a bad value is reported at its key's line. It keeps
// its own copy of the text but only references to the path and the refusal list, so both must
// outlive it.
class Reader {
public:
    Reader(const std::filesystem::path& file, std::string text, std::vector<std::string>& refusals)
        : file_(file), text_(std::move(text)), refusals_(refusals) {}

    // The line is found by searching the raw text for the key's first occurrence, so a key that
    // also appears earlier, say in a nested object, is reported there.
    void refuse(std::string_view key, const std::string& reason) {
        refusals_.push_back(SourceText::located(file_, SourceText::lineOfKey(text_, key), reason));
    }

    // True when the key is there and its value is taken.
    template <class Integer>
    bool integer(const nlohmann::json& object, const char* key, Integer& field, Integer lowest) {
        // An absent key is no error: the field keeps its default and false comes back, the same
        // answer as for a refused value.
        const auto found = object.find(key);
        if (found == object.end()) return false;
        // The range is checked in 64 bits before narrowing: 2147483648 for a 32-bit field is
        // refused here instead of wrapping to a negative number. 5.0 is refused too, as JSON
        // floats are not integers to the library.
        if (!found->is_number_integer() || found->get<std::int64_t>() < lowest ||
            found->get<std::int64_t>() > std::numeric_limits<Integer>::max()) {
            refuse(key, std::string("\"") + key + "\" must be a whole number from " + std::to_string(lowest) +
                            " to " + std::to_string(std::numeric_limits<Integer>::max()));
            return false;
        }
        field = found->get<Integer>();
        return true;
    }

    void text(const nlohmann::json& object, const char* key, std::string& field, bool required) {
        const auto found = object.find(key);
        if (found == object.end()) {
            // A missing key has no place in the text, so this refusal names the file without a
            // line.
            if (required) refusals_.push_back(SourceText::located(file_, {}, std::string("\"") + key + "\" is missing"));
            return;
        }
        // Only a required text must be non-empty; "leaderboardId" may be given as "".
        if (!found->is_string() || (required && found->get<std::string>().empty())) {
            refuse(key, std::string("\"") + key + "\" must be " + (required ? "a text that is not empty" : "a text"));
            return;
        }
        field = found->get<std::string>();
    }

    const std::string& source() const { return text_; }

private:
    const std::filesystem::path& file_;
    std::string text_;
    std::vector<std::string>& refusals_;
};

}  // namespace

SongMetadata SongMetadata::read(const std::filesystem::path& file, std::vector<std::string>& refusals) {
    SongMetadata metadata;
    std::string text;
    try {
        text = SourceText::read(file);
    } catch (const PublishError& error) {
        refusals.emplace_back(error.what());
        return metadata;
    }
    nlohmann::json object;
    try {
        object = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1 while lineAt takes an offset from 0, so byte 1 becomes
        // offset 0; the test keeps a byte of 0 from wrapping round to a huge offset.
        refusals.push_back(SourceText::located(file, SourceText::lineAt(text, error.byte > 0 ? error.byte - 1 : 0),
                                               "not valid JSON"));
        return metadata;
    }
    if (!object.is_object()) {
        refusals.push_back(SourceText::located(file, 1, "must hold one JSON object"));
        return metadata;
    }
    Reader reader(file, text, refusals);
    // A key read further down must also be listed here, or every song that uses it is refused.
    static const std::set<std::string> known{"id",         "title",    "category", "coinPrice",     "viedoNeeded",
                                             "minStar",    "minCrown", "minCup",   "minDiamond",    "minScore",
                                             "msl",        "leaderboardId", "previewStart", "chart"};
    // A misspelt lock ("coinprice") would publish a locked song as free: unknown keys are refused.
    for (const auto& [key, value] : object.items()) {
        if (!known.contains(key)) reader.refuse(key, "unknown key \"" + key + "\"");
    }
    // Checked by hand because the upper bound is ImportedSongIds::kFirst, not the limit of the
    // integer type.
    if (const auto id = object.find("id"); id == object.end()) {
        refusals.push_back(SourceText::located(file, {}, "\"id\" is missing"));
    } else if (!id->is_number_integer() || id->get<std::int64_t>() <= builtInSongId ||
               id->get<std::int64_t>() >= ImportedSongIds::kFirst) {
        reader.refuse("id", "\"id\" must be a whole number from 2 to " + std::to_string(ImportedSongIds::kFirst - 1) +
                                " (1 is the built-in tutorial song; the ids from there on are the songs players import)");
    } else {
        metadata.id = id->get<std::int32_t>();
    }
    reader.text(object, "title", metadata.title, true);
    reader.text(object, "category", metadata.category, true);
    reader.text(object, "leaderboardId", metadata.leaderboardId, false);
    reader.integer(object, "coinPrice", metadata.coinPrice, std::int32_t{0});
    reader.integer(object, "viedoNeeded", metadata.viedoNeeded, std::int32_t{0});
    reader.integer(object, "minStar", metadata.minStar, std::int32_t{0});
    reader.integer(object, "minCrown", metadata.minCrown, std::int32_t{0});
    reader.integer(object, "minCup", metadata.minCup, std::int32_t{0});
    reader.integer(object, "minDiamond", metadata.minDiamond, std::int32_t{0});
    reader.integer(object, "minScore", metadata.minScore, std::int32_t{0});
    if (reader.integer(object, "msl", metadata.msl, std::int64_t{1})) {
        metadata.mslLine = SourceText::lineOfKey(text, "msl").value_or(1);
    }
    if (const auto chart = object.find("chart"); chart != object.end()) {
        if (!chart->is_string() || chart->get<std::string>().empty()) {
            reader.refuse("chart", "\"chart\" must name a difficulty of the chart, such as \"Hard\"");
        } else {
            metadata.chart = chart->get<std::string>();
        }
    }
    // Whole and fractional seconds both pass, such as 12 or 12.5; no upper limit is applied here,
    // since the audio's length is not known.
    if (const auto start = object.find("previewStart"); start != object.end()) {
        if (!start->is_number() || start->get<double>() < 0) {
            reader.refuse("previewStart", "\"previewStart\" must be a number of seconds, 0 or more");
        } else {
            metadata.previewStart = start->get<double>();
        }
    }
    return metadata;
}

}  // namespace beatfall
