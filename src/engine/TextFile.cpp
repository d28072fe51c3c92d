#include "engine/TextFile.h"

#include <fstream>
#include <iterator>

namespace beatfall {

std::optional<std::string> TextFile::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace beatfall
