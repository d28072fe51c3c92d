/*
 * Fills a temporary folder with a small content catalogue that tests serve over HTTP or read
 * through file addresses. The constructor writes the lists and configuration, then each song's
 * level file, audio and preview, taking the two MP3s from the built assets. The song list carries
 * no digests until listFileDigests reads the stored files back and rewrites it, so a test that
 * changes a file and wants it listed as changed calls that afterwards.
 */
#include "CatalogueFolder.h"

#include <stdexcept>

#include "engine/Paths.h"
#include "game/FileDigest.h"
#include "game/JsonHelper.h"
#include "game/MusicItemWrapper.h"
#include "level/rules/MusicItem.h"
#include "services/AndroidCaller.h"
#include "support/FileText.h"

namespace beatfall::testing {
namespace {

std::string songEntry(std::int32_t id, const std::string& title, int coinPrice) {
    return R"({"coinPrice":)" + std::to_string(coinPrice) + R"(,"id":)" + std::to_string(id) +
           R"(,"leaderboardId":"CgkI4ZqH8vYFEAIQBw","metadataUrl":")" + CatalogueFolder::levelPath(id) +
           R"(","msl":40000,"previewUrl":")" + CatalogueFolder::previewPath(id) + R"(","title":")" + title + R"("})";
}

// Anything under 10,000 bytes is taken as an asset not built yet, so the throw names the missing
// step before a test fails over a useless file.
std::string builtMp3(const char* resource) {
    const std::string bytes = readFile(Paths::defaultAssetsDir() / resource);
    if (bytes.size() < 10'000) throw std::runtime_error(std::string("build the assets first: ") + resource);
    return bytes;
}

}  // namespace

CatalogueFolder::CatalogueFolder() {
    write("api/e/categories_Caffe.css",
          R"({"Items":[{"id":"pop","name":"پاپ","icon":"images/cat_pop.jpg","musicList":")" + songListPath() +
              R"("},{"id":"../../evil name","name":"غریبه","icon":"images/x.jpg","musicList":"api/e/evil.css"}]})");
    write(songListPath(), R"({"Items":[)" + songEntry(kFreeSong, "باران - نسخه کوتاه", 0) + "," +
                              songEntry(kCoinSong, "شب", 60) + "]}");
    write("api/e/config.css", R"({"heart60Price":1500,"reward1":2,"dialog":"سلام"})");
    const std::string audio = builtMp3("Musics/1.mp3");
    const std::string preview = builtMp3("Musics/Previews/1.mp3");
    // Both songs share the same audio and preview bytes and differ in level file, title and price.
    for (std::int32_t id : {kFreeSong, kCoinSong}) {
        write(levelPath(id), levelFileOf(id));
        write(audioPath(id), audio);
        write(previewPath(id), preview);
    }
}

// The ids 5 and 6 give titles of equal length, which lets one song's level stand in for the
// other's at the same size.
std::string CatalogueFolder::levelFileOf(std::int32_t id) {
    const MusicItem level{.beatList = {1000, 1500, 2000, 2500},
                          .endTime = 4000,
                          .id = id,
                          .musicUrl = audioPath(id),
                          .title = "song " + std::to_string(id)};
    return AndroidCaller::encrypt(level.toJson()) + "\n";
}

void CatalogueFolder::listFileDigests() const {
    std::vector<MusicItemWrapper> songs = JsonHelper::FromJson<MusicItemWrapper>(read(songListPath()));
    for (MusicItemWrapper& song : songs) {
        song.files.level = FileDigest::ofBytes(read(levelPath(song.id)));
        song.files.preview = FileDigest::ofBytes(read(previewPath(song.id)));
        song.files.music = FileDigest::ofBytes(read(audioPath(song.id)));
    }
    write(songListPath(), JsonHelper::ToJson(songs, false));
}

// Creates the parent folders first, since opening a file for writing does not create them.
void CatalogueFolder::write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((root() / relative).parent_path());
    writeFile(root() / relative, bytes);
}

std::string CatalogueFolder::read(const std::filesystem::path& relative) const { return readFile(root() / relative); }

}  // namespace beatfall::testing
