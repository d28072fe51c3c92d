/*
 * Creates the missing folders above an output file, leaves a bare file name alone, and reports a
 * file system failure as a SynthError.
 */
#include "synth/OutputFiles.h"

#include <system_error>

#include "synth/SynthError.h"

namespace beatfall {

void OutputFiles::makeParentFolder(const std::filesystem::path& file) {
    const auto folder = file.parent_path();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SynthError("cannot make the folder " + folder.string() + ": " + error.message());
}

}  // namespace beatfall
