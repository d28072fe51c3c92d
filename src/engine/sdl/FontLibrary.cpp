/*
 * Loads four font files into FreeType faces and hands out a face with the wanted pixel size
 * active. sized() is the central path: it checks the size, finds or makes the FreeType size object
 * and activates it, and metrics() reads its numbers through it. Because the active size is state
 * on the shared face, a returned face keeps its size only until sized() is called for that face
 * with another one.
 */
#include "engine/sdl/FontLibrary.h"

#include <string>

#include "engine/Paths.h"

namespace beatfall {
namespace {

// In the order of the FontFace enumerators: the enum value, cast to an index, picks both the file
// name here and the slot in faces_.
constexpr std::array<const char*, 4> fileNames{
    "NotoSansArabicUI-Regular.ttf",
    "NotoSansArabicUI-Bold.ttf",
    "NotoSans-Regular.ttf",
    "NotoSans-Bold.ttf",
};

// FreeType's 26.6 fixed point counts 64ths of a pixel, so 832 becomes 13.
float pixels(FT_Pos value26dot6) { return static_cast<float>(value26dot6) / 64.0F; }

}  // namespace

FontLibrary::FontLibrary(const std::filesystem::path& fontsDir) {
    if (FT_Init_FreeType(&library_) != 0) throw FontError("FreeType could not start");
    for (std::size_t i = 0; i < faceCount; ++i) {
        const std::filesystem::path file = fontsDir / fileNames.at(i);
        if (FT_New_Face(library_, file.c_str(), 0, &faces_.at(i)) != 0) {
            faces_.at(i) = nullptr;
            // The destructor does not run when a constructor throws, so the faces loaded so far
            // and the library are freed here.
            release();
            throw FontError("cannot load font " + file.string() + " (missing or not a font file)");
        }
    }
}

std::filesystem::path FontLibrary::defaultFontsDir() { return Paths::defaultAssetsDir() / "fonts"; }

FontLibrary::~FontLibrary() { release(); }

void FontLibrary::release() {
    // Faces own their size objects.
    for (FT_Face& face : faces_) {
        if (face != nullptr) FT_Done_Face(face);
        // Nulled pointers make a second release() do nothing.
        face = nullptr;
    }
    sizes_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
    library_ = nullptr;
}

FontFace FontLibrary::arabic(FontWeight weight) {
    return weight == FontWeight::Bold ? FontFace::ArabicBold : FontFace::ArabicRegular;
}

FontFace FontLibrary::latin(FontWeight weight) {
    return weight == FontWeight::Bold ? FontFace::LatinBold : FontFace::LatinRegular;
}

FT_Face FontLibrary::sized(FontFace face, int pixelSize) {
    if (pixelSize < 1 || pixelSize > maximumPixelSize) {
        throw std::invalid_argument("font pixel size " + std::to_string(pixelSize) + " is outside 1.." +
                                    std::to_string(maximumPixelSize));
    }
    FT_Face ftFace = slot(face);
    const auto key = std::make_pair(face, pixelSize);
    if (auto found = sizes_.find(key); found != sizes_.end()) {
        if (ftFace->size != found->second) FT_Activate_Size(found->second);
        return ftFace;
    }
    // FT_Set_Pixel_Sizes changes whichever size is active, so the new object is activated first;
    // otherwise the size cached under another key would be altered. Width 0 means the same as the
    // height.
    FT_Size size = nullptr;
    if (FT_New_Size(ftFace, &size) != 0 || FT_Activate_Size(size) != 0 ||
        FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // Nothing is cached on failure, so a later call for the same size tries again.
        if (size != nullptr) FT_Done_Size(size);
        throw FontError("cannot size font " + std::string(fileNames.at(static_cast<std::size_t>(face))) + " to " +
                        std::to_string(pixelSize) + " px");
    }
    sizes_.emplace(key, size);
    return ftFace;
}

FontMetrics FontLibrary::metrics(FontFace face, int pixelSize) {
    const FT_Size_Metrics& size = sized(face, pixelSize)->size->metrics;
    // FreeType's descender is negative below the baseline: -192 becomes a descent of 3 pixels.
    return {pixels(size.ascender), -pixels(size.descender), pixels(size.height)};
}

bool FontLibrary::hasGlyph(FontFace face, char32_t codePoint) const {
    // Index 0 is FreeType's answer for a character the font does not map.
    return FT_Get_Char_Index(faces_.at(static_cast<std::size_t>(face)), codePoint) != 0;
}

FontFace FontLibrary::faceOf(FT_Face face) const {
    for (std::size_t i = 0; i < faceCount; ++i) {
        if (faces_.at(i) == face) return static_cast<FontFace>(i);
    }
    throw std::logic_error("glyph from a face this font library does not own");
}

}  // namespace beatfall
