/*
 * Moves a song's staged files into the cache step by step, stopping at the first failure and
 * returning its text. Steps already done are not undone.
 */
#include "catalogue/rules/StagedSong.h"

#include <stdexcept>
#include <system_error>

#include "engine/net/PartialFile.h"
#include "engine/net/ResumableFile.h"

namespace beatfall {
namespace {

std::string moveFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error ? "cannot move " + from.string() + " to " + to.string() + ": " + error.message() : std::string();
}

}  // namespace

StagedSong::StagedSong(ContentCache cache, std::int32_t id) : cache_(std::move(cache)), id_(id) {}

std::string StagedSong::moveIntoPlace(std::string_view levelText) const {
    if (std::string error = moveFile(audioStaging(), cache_.musicFile(id_)); !error.empty()) return error;
    // Reached only once the audio has moved; after a failed move the staged audio stays for
    // another attempt.
    ResumableFile::forget(audioStaging());
    if (std::string error = moveFile(previewStaging(), cache_.previewFile(id_)); !error.empty()) return error;
    try {
        // A std::runtime_error thrown in this block is returned as text too, so the caller handles
        // it like the other failures.
        PartialFile level(cache_.metadataFile(id_));
        std::string error = level.write(levelText.data(), levelText.size());
        if (error.empty()) error = level.commit();
        return error;
    } catch (const std::runtime_error& error) {
        return error.what();
    }
}

void StagedSong::discard(bool audioToo) const {
    // Cleaning up is best effort: a staged file that is missing or cannot be removed is passed
    // over silently.
    std::error_code ignored;
    std::filesystem::remove(previewStaging(), ignored);
    if (audioToo) ResumableFile::forget(audioStaging());
}

}  // namespace beatfall
