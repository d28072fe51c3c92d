/*
 * Turns the category list of the songs folder into CategorySource values and collects what is
 * wrong with it as texts. Control runs through three gates, the file's text, its JSON and the
 * shape of the root, and a failure at one of them ends the read with one refusal and an empty
 * list. Past them the entries are checked one by one, and a faulty entry does not stop the next.
 * The text is kept beside the parsed JSON because line numbers are found by searching it.
 */
#include "publish/CategorySource.h"

#include <nlohmann/json.hpp>
#include <set>

#include "publish/CatalogueLayout.h"
#include "publish/PublishError.h"
#include "publish/SourceText.h"

namespace beatfall {
namespace {

// The line of the n-th occurrence of `"key"` in the text: the n-th category's entry.
std::optional<std::size_t> lineOfNth(std::string_view text, std::string_view key, std::size_t n) {
    const std::string quoted = "\"" + std::string(key) + "\"";
    std::size_t at = 0;
    for (std::size_t i = 0;; ++i) {
        // Searches for the key with its quotes, so "id" does not match inside "video". With n = 1
        // the first hit only moves `at` past itself and the second one gives the line.
        at = text.find(quoted, at);
        if (at == std::string_view::npos) return std::nullopt;
        if (i == n) return SourceText::lineAt(text, at);
        at += quoted.size();
    }
}

// Only files of the songs folder are published: a relative path that never climbs out of it.
bool staysInside(const std::filesystem::path& path) {
    if (path.is_absolute() || path.has_root_name()) return false;
    // Normalising first lets a ".." that cancels out pass: "art/../a.jpg" becomes "a.jpg", while
    // "art/../../a.jpg" becomes "../a.jpg" and is refused. The check is on the path's text alone
    // and does not touch the disk.
    for (const auto& part : path.lexically_normal()) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

std::vector<CategorySource> CategorySource::read(const std::filesystem::path& songsDir,
                                                 std::vector<std::string>& refusals) {
    const auto file = songsDir / kFileName;
    std::string text;
    try {
        text = SourceText::read(file);
    } catch (const PublishError& error) {
        refusals.emplace_back(error.what());
        return {};
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // The parser counts bytes from 1 and lineAt is given an offset from 0. The test for 0
        // keeps the unsigned subtraction from wrapping to a huge offset.
        refusals.push_back(SourceText::located(file, SourceText::lineAt(text, error.byte > 0 ? error.byte - 1 : 0),
                                               "not valid JSON"));
        return {};
    }
    const auto list = root.is_object() ? root.find("categories") : root.end();
    // The order of the tests matters: `list` may be dereferenced only once end() is ruled out.
    if (!root.is_object() || list == root.end() || !list->is_array() || list->empty()) {
        refusals.push_back(SourceText::located(file, 1, "must hold {\"categories\": [...]} with one category or more"));
        return {};
    }
    std::vector<CategorySource> categories;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const auto line = lineOfNth(text, "id", i);
        const auto refuse = [&](const std::string& reason) {
            refusals.push_back(SourceText::located(file, line, "category " + std::to_string(i + 1) + ": " + reason));
        };
        // Must come before the fields are read: value() throws on JSON that is not an object.
        if (!entry.is_object()) {
            refuse("must be an object with \"id\", \"name\" and an optional \"cover\"");
            continue;
        }
        CategorySource category;
        // An absent id gives null and a number is no string, so both become an empty text and are
        // judged by the same check as a badly written id.
        category.id = entry.value("id", nlohmann::json()).is_string() ? entry["id"].get<std::string>() : "";
        category.name = entry.value("name", nlohmann::json()).is_string() ? entry["name"].get<std::string>() : "";
        if (!CatalogueLayout::isSafeCategoryId(category.id)) {
            refuse("\"id\" must be 1 to 64 of A-Z, a-z, 0-9, \"_\" and \"-\" (it names files)");
        } else if (!ids.insert(category.id).second) {
            refuse("the id \"" + category.id + "\" is used twice");
        }
        if (category.name.empty()) refuse("\"name\" must be a text that is not empty");
        if (const auto cover = entry.find("cover"); cover != entry.end()) {
            if (!cover->is_string() || cover->get<std::string>().empty()) {
                refuse("\"cover\" must name a JPEG file in the songs folder");
            } else if (!staysInside(cover->get<std::string>())) {
                refuse("\"cover\" must name a file inside the songs folder, not " + cover->get<std::string>());
            } else {
                category.cover = songsDir / cover->get<std::string>();
            }
        }
        // A category with refusals is still added, so the list alone does not show that the read
        // went well: the caller has to look at `refusals` too.
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace beatfall
