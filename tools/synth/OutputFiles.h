#pragma once

#include <filesystem>

namespace beatfall {

// Where the synthesiser's outputs go: a file's folder is made when missing.
class OutputFiles {
public:
    // Throws SynthError naming the folder when it cannot be made.
    static void makeParentFolder(const std::filesystem::path& file);
};

}  // namespace beatfall
