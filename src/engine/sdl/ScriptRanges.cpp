#include "engine/sdl/ScriptRanges.h"

#include <array>
#include <cstddef>

#include "engine/sdl/Utf8Text.h"

namespace beatfall {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

bool inAny(char32_t codePoint, const auto& ranges) {
    for (const Range& range : ranges) {
        if (codePoint >= range.first && codePoint <= range.last) return true;
    }
    return false;
}

// Letters of the Arabic block and the right-to-left scripts around it. Arabic-Indic digits (U+0660..0669,
// U+06F0..06F9), the Arabic comma and the combining vowel marks are left out: they take the direction of
// their surroundings.
constexpr std::array rightToLeftLetters{
    Range{0x05BE, 0x05BE}, Range{0x05C0, 0x05C0},   Range{0x05C3, 0x05C3},   Range{0x05C6, 0x05C6},
    Range{0x05D0, 0x05FF}, Range{0x0608, 0x0608},   Range{0x060B, 0x060B},   Range{0x060D, 0x060D},
    Range{0x061B, 0x064A}, Range{0x066D, 0x066F},   Range{0x0671, 0x06D5},   Range{0x06E5, 0x06E6},
    Range{0x06EE, 0x06EF}, Range{0x06FA, 0x06FF},   Range{0x0700, 0x08FF},   Range{0xFB1D, 0xFDFF},
    Range{0xFE70, 0xFEFE}, Range{0x10800, 0x10FFF}, Range{0x1E800, 0x1EFFF},
};

constexpr std::array leftToRightLetters{
    Range{'A', 'Z'},         Range{'a', 'z'},         Range{0x00AA, 0x00AA},   Range{0x00B5, 0x00B5},
    Range{0x00BA, 0x00BA},   Range{0x00C0, 0x00D6},   Range{0x00D8, 0x00F6},   Range{0x00F8, 0x02B8},
    Range{0x0370, 0x0373},   Range{0x0376, 0x037D},   Range{0x0386, 0x0386},   Range{0x0388, 0x03FF},
    Range{0x0400, 0x0482},   Range{0x048A, 0x052F},   Range{0x0531, 0x058F},   Range{0x0900, 0x1FFF},
    Range{0x2C00, 0x2DFF},   Range{0x3040, 0x9FFF},   Range{0xA000, 0xD7FF},   Range{0xF900, 0xFAFF},
    Range{0xFB00, 0xFB17},   Range{0xFF21, 0xFF3A},   Range{0xFF41, 0xFF5A},   Range{0xFF66, 0xFFDC},
    Range{0x10000, 0x107FF}, Range{0x11000, 0x1E7FF}, Range{0x20000, 0x3FFFF},
};

constexpr std::array formatControls{
    Range{0x034F, 0x034F}, Range{0x061C, 0x061C}, Range{0x200B, 0x200F}, Range{0x202A, 0x202E},
    Range{0x2060, 0x2069}, Range{0xFE00, 0xFE0F}, Range{0xFEFF, 0xFEFF},
};

}  // namespace

bool ScriptRanges::isRightToLeftLetter(char32_t codePoint) { return inAny(codePoint, rightToLeftLetters); }

bool ScriptRanges::isLeftToRightLetter(char32_t codePoint) {
    // Combining marks inside the broad script ranges carry no direction of their own in practice at the start
    // of a label, so treating the whole range as letters is close enough for choosing a paragraph direction.
    return !isRightToLeftLetter(codePoint) && inAny(codePoint, leftToRightLetters);
}

bool ScriptRanges::isFormatControl(char32_t codePoint) { return inAny(codePoint, formatControls); }

ParagraphDirection ScriptRanges::paragraphDirection(std::string_view utf8) {
    std::size_t position = 0;
    while (position < utf8.size()) {
        const char32_t codePoint = Utf8Text::next(utf8, position);
        if (isRightToLeftLetter(codePoint)) return ParagraphDirection::RightToLeft;
        if (isLeftToRightLetter(codePoint)) return ParagraphDirection::LeftToRight;
    }
    return ParagraphDirection::Neutral;
}

}  // namespace beatfall
