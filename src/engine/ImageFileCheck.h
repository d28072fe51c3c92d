#pragma once

#include <filesystem>
#include <span>

namespace beatfall {

// Whether a picture file is a whole PNG or JPEG: the right signature, a header with a size above 0, and the
// format's end (PNG's IEND chunk, JPEG's end-of-image marker) where the file ends. A cut-off download, an empty
// file or a web page saved under a picture's name fails, before a decoder sees it.
class ImageFileCheck {
public:
    static bool isComplete(const std::filesystem::path& file);
    static bool isComplete(std::span<const unsigned char> bytes);
};

}  // namespace beatfall
