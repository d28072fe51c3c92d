#include "app/ImportCommand.h"

#include <cstdio>
#include <stdexcept>

#include "catalogue/rules/SongImporter.h"
#include "game/ContentCache.h"
#include "level/rules/ChartImportError.h"

namespace beatfall {

int ImportCommand::run(const std::vector<std::string>& files) {
    SongImporter importer(ContentCache::onDevice());
    int status = 0;
    for (const std::string& file : files) {
        try {
            const SongImporter::Outcome outcome = importer.importFile(file);
            for (const std::string& reason : outcome.leftOut) {
                std::fprintf(stderr, "beatfall: %s: left out %s\n", file.c_str(), reason.c_str());
            }
            for (const SongImporter::Song& song : outcome.songs) std::printf("%s\n", song.toJsonLine().c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "beatfall: %s was not imported: %s\n", file.c_str(), error.what());
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}

}  // namespace beatfall
