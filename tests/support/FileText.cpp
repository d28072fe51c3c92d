/*
 * Gives tests whole-file reads through TextFile and writes through a temporary binary stream,
 * closed when its statement ends.
 */
#include "support/FileText.h"

#include <fstream>
#include <iterator>

#include "engine/TextFile.h"

namespace beatfall::testing {

std::string readFile(const std::filesystem::path& file) { return TextFile::read(file).value_or(""); }

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace beatfall::testing
