#pragma once

#include <string_view>

namespace beatfall {

// Which way a paragraph runs, from its first letter that has a direction of its own.
enum class ParagraphDirection { RightToLeft, LeftToRight, Neutral };

// The few character facts text layout needs: which letters are written right to left (Arabic script, Hebrew and
// their neighbours), which are strong left-to-right letters (Latin, Greek, Cyrillic, most other scripts), and
// which characters are invisible format controls. Digits, spaces and punctuation are neither kind of letter.
class ScriptRanges {
public:
    static bool isRightToLeftLetter(char32_t codePoint);
    static bool isLeftToRightLetter(char32_t codePoint);
    // Zero-width joiners and marks: they must stay inside the run of the letters around them.
    static bool isFormatControl(char32_t codePoint);
    // Right to left when the first directional letter is right to left; Neutral when there is none ("01:06:39").
    static ParagraphDirection paragraphDirection(std::string_view utf8);
};

}  // namespace beatfall
