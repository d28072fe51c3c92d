// Covers come from the content server and sit in the cache, where a cut-off download or a web page can take their
// place. The check reads any bytes without fault, and what it passes starts with a PNG or JPEG signature.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/ImageFileCheck.h"

namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    if (!beatfall::ImageFileCheck::isComplete(bytes)) return 0;
    const bool png = size >= 8 && data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
    const bool jpeg = size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[size - 1] == 0xD9;
    fuzz::check(png || jpeg, "only PNG or JPEG data passes");
    return 0;
}
