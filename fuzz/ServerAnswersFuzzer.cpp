// The content server's category and song lists as the game reads them before it uses a single address or id: the
// first byte picks the list ('C' categories, anything else songs), the rest is the server's answer. Reading gives
// a list or a ContentAnswerError; what is kept holds only usable ids (songs above 1, each once; categories named
// and each once), every category's cover name is a safe file name, no address in a song takes a file://
// catalogue outside its folder, and the files' sizes and SHA-256s a song keeps are well formed.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "catalogue/rules/ContentAddresses.h"
#include "catalogue/rules/ContentAnswerError.h"
#include "catalogue/rules/ServerAnswers.h"
#include "game/ContentCache.h"
#include "game/SongFileDigests.h"

using beatfall::ContentAddresses;
using beatfall::ContentAnswerError;
using beatfall::ContentCache;
using beatfall::ServerAnswers;
namespace fuzz = beatfall::fuzz;

namespace {

constexpr std::string_view kCatalogue = "file:///srv/catalogue";

void checkAddress(const std::string& address) {
    std::string why;
    const auto followed = ContentAddresses(kCatalogue).follow(address, why);
    if (!followed) return;
    std::string scheme = followed->substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool web = scheme.starts_with("http://") || scheme.starts_with("https://");
    if (web) return;
    // The file it names, as the file system reads it.
    const auto path = ContentAddresses::filePathOf(*followed);
    fuzz::check(path.has_value(), "a followed file address names a file");
    fuzz::check(path->starts_with("/srv/catalogue/"), "a file address stays in the catalogue");
    fuzz::check(path->find("/../") == std::string::npos && !path->ends_with("/..") &&
                    path->find("/./") == std::string::npos,
                "a file address never climbs out");
}

// A kept digest is one the download can be held to: a size, and 64 lower-case hexadecimal digits.
void checkDigest(const beatfall::FileDigest& digest) {
    fuzz::check(digest.size >= 0, "a listed file size is not negative");
    fuzz::check(digest.sha256.size() == 64, "a listed SHA-256 has 64 digits");
    for (const char c : digest.sha256) {
        fuzz::check((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'), "a listed SHA-256 is lower-case hexadecimal");
    }
}

void readCategories(std::string_view text) {
    std::vector<std::string> dropped;
    std::vector<beatfall::CategoryItem> categories;
    try {
        categories = ServerAnswers::categories(text, dropped);
    } catch (const ContentAnswerError&) {
        return;
    }
    std::set<std::string> ids;
    for (const auto& category : categories) {
        fuzz::check(!category.id.empty(), "a kept category has an id");
        fuzz::check(ids.insert(category.id).second, "a kept category is listed once");
        const std::string name = ContentCache::categoryCoverName(category.id);
        fuzz::check(name.size() <= 4 + ContentCache::kLongestCategoryName, "a cover name is short");
        fuzz::check(name.find('/') == std::string::npos && name.find('\0') == std::string::npos && name != "." &&
                        name != "..",
                    "a cover name is one plain file name");
    }
}

void readSongs(std::string_view text) {
    std::vector<std::string> dropped;
    std::vector<beatfall::MusicItemWrapper> songs;
    try {
        songs = ServerAnswers::songs(text, dropped);
    } catch (const ContentAnswerError&) {
        return;
    }
    std::set<std::int32_t> ids;
    for (const auto& song : songs) {
        fuzz::check(song.id > beatfall::MusicItemWrapper::kTutorialId, "a kept song id is a downloadable one");
        fuzz::check(ids.insert(song.id).second, "a kept song is listed once");
        checkAddress(song.metadataUrl);
        checkAddress(song.previewUrl);
        for (const auto& digest : {song.files.level, song.files.preview, song.files.music}) {
            if (digest) checkDigest(*digest);
        }
        fuzz::check(beatfall::SongFileDigests::fromJsonValue(nlohmann::json::parse(song.files.toJsonValue().dump())) ==
                        song.files,
                    "a song's file digests read back as written");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text = fuzz::textOf(data + 1, size - 1);
    if (data[0] == 'C') {
        readCategories(text);
    } else {
        readSongs(text);
    }
    return 0;
}
