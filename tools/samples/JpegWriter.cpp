/*
 * Compresses a picture in memory through libjpeg, then saves the bytes under a temporary name that
 * is renamed once complete. Fatal libjpeg errors come back by longjmp and leave encode() as a
 * SynthError.
 */
#include "samples/JpegWriter.h"

// libjpeg's header needs FILE and size_t declared first.
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>

#include "synth/OutputFiles.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to encode().
struct ErrorJump {
    // Must stay the first member: jumpBack() gets a pointer to it and casts that to the whole
    // ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    auto* jump = reinterpret_cast<ErrorJump*>(info->err);
    std::longjmp(jump->back, 1);
}

}  // namespace

std::vector<std::uint8_t> JpegWriter::encode(const RgbImage& image) {
    const std::vector<std::uint8_t> rgb = image.bytes();
    jpeg_compress_struct info{};
    ErrorJump jump{};
    info.err = jpeg_std_error(&jump.manager);
    jump.manager.error_exit = jumpBack;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Set before the first call that can fail. `rgb` is built earlier, so a jump back skips no
    // destructor and the throw still frees it.
    if (setjmp(jump.back) != 0) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        throw SynthError("libjpeg cannot encode the cover");
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width());
    info.image_height = static_cast<JDIMENSION>(image.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const auto stride = static_cast<std::size_t>(image.width()) * 3;
    while (info.next_scanline < info.image_height) {
        // libjpeg takes non-const rows but only reads them here.
        auto* row = const_cast<JSAMPLE*>(rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the buffer, and the caller has to free it once the bytes are copied.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

void JpegWriter::write(const RgbImage& image, const std::filesystem::path& file) {
    const auto bytes = encode(image);
    OutputFiles::makeParentFolder(file);
    auto temporary = file;
    temporary += ".partial";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a late write error shows in `out` before the rename replaces an existing
    // cover.
    out.close();
    std::error_code error;
    if (out) std::filesystem::rename(temporary, file, error);
    if (!out || error) {
        std::filesystem::remove(temporary, error);
        throw SynthError("cannot write " + file.string());
    }
}

}  // namespace beatfall
