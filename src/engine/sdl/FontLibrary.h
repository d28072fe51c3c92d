#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <utility>

namespace beatfall {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FontWeight { Regular, Bold };

// The faces the game draws with: Noto Sans Arabic UI for Persian (it also has the digits and basic punctuation)
// and Noto Sans for Latin letters, each in two weights.
enum class FontFace { ArabicRegular, ArabicBold, LatinRegular, LatinBold };

// Vertical metrics of a face at one pixel size, in pixels (y grows downwards, so descent is positive).
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;  // baseline to baseline
};

// Owns FreeType and the four faces, each file loaded once. Sizes are FreeType size objects made on first use and
// kept, so switching sizes between labels is cheap. Single-threaded: a face has one active size at a time.
class FontLibrary {
public:
    static constexpr int maximumPixelSize = 1024;

    // Loads the fonts from a folder holding NotoSansArabicUI-{Regular,Bold}.ttf and NotoSans-{Regular,Bold}.ttf;
    // throws FontError naming the file that is missing or unreadable.
    explicit FontLibrary(const std::filesystem::path& fontsDir);
    // The fonts the build copied into the assets folder.
    static std::filesystem::path defaultFontsDir();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontFace arabic(FontWeight weight);
    static FontFace latin(FontWeight weight);

    // The face with `pixelSize` made its active size; throws std::invalid_argument outside 1..maximumPixelSize.
    FT_Face sized(FontFace face, int pixelSize);
    FontMetrics metrics(FontFace face, int pixelSize);
    bool hasGlyph(FontFace face, char32_t codePoint) const;
    // Which of our faces a FreeType face is (the shaper hands glyphs back with the FreeType face).
    FontFace faceOf(FT_Face face) const;

private:
    static constexpr std::size_t faceCount = 4;

    void release();
    FT_Face& slot(FontFace face) { return faces_.at(static_cast<std::size_t>(face)); }

    FT_Library library_ = nullptr;
    std::array<FT_Face, faceCount> faces_{};
    std::map<std::pair<FontFace, int>, FT_Size> sizes_;
};

}  // namespace beatfall
