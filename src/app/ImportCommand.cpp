/*
 * Brings the stored data up to date, then imports the files one by one, with results on standard
 * output and refusals on standard error. Each file has its own try block, so one failure does not
 * stop the rest.
 */
#include "app/ImportCommand.h"

#include <cstdio>
#include <stdexcept>

#include "catalogue/rules/DataMigration.h"
#include "catalogue/rules/SongImporter.h"
#include "engine/Log.h"
#include "game/ContentCache.h"
#include "level/rules/ChartImportError.h"

namespace beatfall {

int ImportCommand::run(const std::filesystem::path& dataDir, const std::vector<std::string>& files) {
    const ContentCache cache = ContentCache::onDevice();
    try {
        DataMigration::run(dataDir, cache);
    } catch (const std::exception& error) {
        // A failed update is only logged, and the import goes ahead.
        Log::error("the stored data could not all be brought up to date (", error.what(), "); going on");
    }
    SongImporter importer(cache);
    int status = 0;
    for (const std::string& file : files) {
        try {
            const SongImporter::Outcome outcome = importer.importFile(file);
            // Parts left out do not change the status; the file still counts as imported.
            for (const std::string& reason : outcome.leftOut) {
                std::fprintf(stderr, "beatfall: %s: left out %s\n", file.c_str(), reason.c_str());
            }
            for (const SongImporter::Song& song : outcome.songs) std::printf("%s\n", song.toJsonLine().c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "beatfall: %s was not imported: %s\n", file.c_str(), error.what());
            // Stays 1 even when later files succeed.
            status = 1;
        }
        // Piped output is usually buffered, so flushing after each file lets a reader see its
        // songs before the next import begins.
        std::fflush(stdout);
    }
    return status;
}

}  // namespace beatfall
