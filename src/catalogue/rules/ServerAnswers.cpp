/*
 * Turns JSON text into categories or songs in two stages. First the body as a whole must pass:
 * parse checks its size and syntax, itemsOf finds its list, and a failure in either throws. Then
 * each element is read alone, and one that fails is skipped with a line in `dropped` while the
 * loop goes on. Both public methods append to `dropped` without clearing it, so lines already
 * there stay.
 */
#include "catalogue/rules/ServerAnswers.h"

#include <nlohmann/json.hpp>
#include <set>

#include "catalogue/rules/ContentAnswerError.h"
#include "game/ImportedSongIds.h"
#include "game/JsonHelper.h"
#include "game/RecordFormatError.h"

namespace beatfall {
namespace {

// The returned reference points into `parsed`, so the caller must hold that value in a variable
// for as long as it reads the items.
const nlohmann::json& itemsOf(const nlohmann::json& parsed) {
    if (!parsed.is_object()) throw ContentAnswerError("the answer is not a JSON object");
    const auto items = parsed.find(JsonHelper::kItemsKey);
    if (items == parsed.end() || !items->is_array()) throw ContentAnswerError("the answer has no \"Items\" array");
    return *items;
}

nlohmann::json parse(std::string_view body) {
    if (body.size() > ServerAnswers::kMaxJsonBytes) {
        throw ContentAnswerError("the answer is " + std::to_string(body.size()) + " bytes, over the " +
                                 std::to_string(ServerAnswers::kMaxJsonBytes) + " allowed");
    }
    // With exceptions turned off, bad syntax yields a discarded value instead of a throw, and it
    // must be tested before any other use.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded()) throw ContentAnswerError("the answer is not JSON");
    return parsed;
}

std::string elementName(std::size_t index) { return "element " + std::to_string(index); }

}  // namespace

std::vector<CategoryItem> ServerAnswers::categories(std::string_view body, std::vector<std::string>& dropped) {
    const nlohmann::json parsed = parse(body);
    const nlohmann::json& items = itemsOf(parsed);
    std::vector<CategoryItem> categories;
    std::set<std::string, std::less<>> seen;
    for (std::size_t index = 0; index < items.size(); ++index) {
        CategoryItem category;
        try {
            category = CategoryItem::fromJsonValue(items[index]);
        } catch (const RecordFormatError& error) {
            dropped.push_back(elementName(index) + ": " + error.what());
            continue;
        }
        // insert tells whether the id was new, so the first record with an id wins: the ids "a",
        // "" and "a" keep element 0 and drop elements 1 and 2.
        if (category.id.empty()) {
            dropped.push_back(elementName(index) + ": a category without an id");
        } else if (!seen.insert(category.id).second) {
            dropped.push_back(elementName(index) + ": category \"" + category.id + "\" is listed twice");
        } else {
            categories.push_back(std::move(category));
        }
    }
    return categories;
}

std::vector<MusicItemWrapper> ServerAnswers::songs(std::string_view body, std::vector<std::string>& dropped) {
    const nlohmann::json parsed = parse(body);
    const nlohmann::json& items = itemsOf(parsed);
    std::vector<MusicItemWrapper> songs;
    std::set<std::int32_t> seen;
    for (std::size_t index = 0; index < items.size(); ++index) {
        MusicItemWrapper song;
        try {
            song = MusicItemWrapper::fromJsonValue(items[index]);
        } catch (const RecordFormatError& error) {
            dropped.push_back(elementName(index) + ": " + error.what());
            continue;
        }
        const std::string name = elementName(index) + ": song " + std::to_string(song.id);
        // An id reaches `seen` only after passing the checks before it, so a second record with a
        // refused id is reported for that reason and not as a repeat.
        if (song.id <= 0) {
            dropped.push_back(name + ": a song id must be above 0");
        } else if (song.id == MusicItemWrapper::kTutorialId) {
            dropped.push_back(name + " is the built-in tutorial, which is never downloaded");
        } else if (ImportedSongIds::isImported(song.id)) {
            dropped.push_back(name + " is in the range of the player's imported songs");
        } else if (!seen.insert(song.id).second) {
            dropped.push_back(name + " is listed twice");
        } else {
            songs.push_back(std::move(song));
        }
    }
    return songs;
}

}  // namespace beatfall
