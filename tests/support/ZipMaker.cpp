/*
 * Builds a zip with libzip from entries held in memory; the file is written by zip_close, and a
 * failure on the way discards the archive and throws.
 */
#include "support/ZipMaker.h"

#include <zip.h>

#include <stdexcept>

namespace beatfall::testing {

void writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot make " + file.string());
    for (const ZipEntry& entry : entries) {
        // The archive copies the bytes only when it is closed: they must outlive this loop, which they do.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns a source only once zip_file_add has succeeded.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name + " to " + file.string());
        }
        if (entry.symlink) {
            // Octal Unix mode: 0120000 is the symbolic link type, 0777 the permissions. A zip
            // keeps it in the upper 16 bits of the external attributes, hence the shift.
            constexpr zip_uint32_t kLinkMode = 0120777;
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             kLinkMode << 16);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive allocated.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + file.string());
    }
}

}  // namespace beatfall::testing
