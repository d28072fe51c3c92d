/*
 * Lays out real Persian, Latin and mixed strings and checks the resulting TextBlock: glyph order,
 * faces, line breaks, alignment and ink bounds. The helpers pick glyphs by cluster, the byte
 * offset in block.text that a glyph comes from, and compare their x positions. Logical order in
 * the text can thus be set against visual order on screen without fixing exact pixel values. The
 * last test covers loading fonts from a folder that has none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/sdl/TextLayout.h"
#include "support/TempDir.h"
#include "TextTestFonts.h"

namespace beatfall {
namespace {

using testing::TextKit;

// Starts inverted, so the first glyph sets both ends. A range without glyphs stays inverted, and
// then a test such as a.left > b.right holds for nothing; count tells that case apart.
struct Extent {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    std::size_t count = 0;
};

// Horizontal span of the glyphs drawing bytes [begin, end) of the text.
Extent extentOf(const TextBlock& block, std::size_t begin, std::size_t end) {
    Extent extent;
    for (const PlacedGlyph& glyph : block.glyphs) {
        if (glyph.cluster < begin || glyph.cluster >= end) continue;
        extent.left = std::min(extent.left, glyph.x);
        // Both ends are glyph origins: right is the x of the rightmost glyph, without its advance.
        extent.right = std::max(extent.right, glyph.x);
        ++extent.count;
    }
    return extent;
}

Extent extentOf(const TextBlock& block, const std::string& part) {
    const std::size_t begin = block.text.find(part);
    // Only the first occurrence is measured. ASSERT cannot be used in a function that returns a
    // value, so a missing part records a failure and goes on with a range no cluster falls in,
    // giving a count of 0.
    EXPECT_NE(begin, std::string::npos) << part;
    return extentOf(block, begin, begin + part.size());
}

// Clusters of the glyphs drawing bytes [begin, end), taken in screen order, left to right.
std::vector<std::uint32_t> clustersLeftToRight(const TextBlock& block, std::size_t begin, std::size_t end) {
    std::vector<PlacedGlyph> run;
    for (const PlacedGlyph& glyph : block.glyphs) {
        if (glyph.cluster >= begin && glyph.cluster < end) run.push_back(glyph);
    }
    std::sort(run.begin(), run.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.x < b.x; });
    std::vector<std::uint32_t> clusters;
    for (const PlacedGlyph& glyph : run) clusters.push_back(glyph.cluster);
    return clusters;
}

TextStyle sized(int pixelSize) {
    TextStyle style;
    style.pixelSize = pixelSize;
    return style;
}

TEST(TextLayout, PersianSentenceRunsRightToLeftWithTheNumberBetweenItsWords) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("داشتن 5 ستاره", sized(40));
    ASSERT_EQ(block.lines.size(), 1U);
    EXPECT_TRUE(block.lines[0].rightToLeft);

    const Extent first = extentOf(block, "داشتن");
    const Extent digit = extentOf(block, "5");
    const Extent last = extentOf(block, "ستاره");
    ASSERT_GT(first.count, 0U);
    ASSERT_EQ(digit.count, 1U);
    ASSERT_GT(last.count, 0U);
    // Right to left on screen: the whole first word lies right of the digit, and the digit right
    // of the last word.
    EXPECT_GT(first.left, digit.right);
    EXPECT_GT(digit.left, last.right);

    // Within a word too: the first letter is drawn right of the last.
    const std::size_t lastLetter = block.text.size() - std::string("ه").size();
    // Persian letters take two bytes in UTF-8 and a cluster names the first of them, so [0, 1) is
    // enough to find the opening letter, while the last one starts two bytes before the end.
    EXPECT_GT(extentOf(block, 0, 1).left, extentOf(block, lastLetter, block.text.size()).right);
}

TEST(TextLayout, DigitRunsKeepTheirLeftToRightOrder) {
    struct Case {
        std::string text;
        std::string digits;
    };
    const std::vector<Case> cases{
        {"01:06:39", "01:06:39"},
        {"12", "12"},
        {"زمان باقی مانده 01:06:39", "01:06:39"},
        {"داشتن 250 ستاره", "250"},
        {"امتیاز ۱۲۳۴", "۱۲۳۴"},
    };
    TextKit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock block = kit.layout.layOut(c.text, sized(36));
        const std::size_t begin = block.text.find(c.digits);
        const std::vector<std::uint32_t> clusters = clustersLeftToRight(block, begin, begin + c.digits.size());
        // A single cluster is sorted whatever the order, so at least two are needed for the next
        // check to mean anything.
        ASSERT_GE(clusters.size(), 2U);
        // Offsets must rise from left to right: "12" gives 0, 1, and a reversed run would give 1,
        // 0. The two-byte Persian digits rise in steps of two.
        EXPECT_TRUE(std::is_sorted(clusters.begin(), clusters.end()));
        EXPECT_EQ(clusters.front(), begin);
    }
}

TEST(TextLayout, NumberAtTheEndOfAPersianSentenceSitsAtItsLeftEnd) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("زمان باقی مانده 01:06:39", sized(36));
    EXPECT_TRUE(block.lines.at(0).rightToLeft);
    EXPECT_LT(extentOf(block, "01:06:39").right, extentOf(block, "زمان").left);
    EXPECT_LT(extentOf(block, "01:06:39").right, extentOf(block, "مانده").left);
}

TEST(TextLayout, PersianDigitLeadingASentenceStaysAtTheRightEnd) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("۱ قلب رایگان", sized(36));
    const Extent digit = extentOf(block, "۱");
    ASSERT_EQ(digit.count, 1U);
    // The digit fills two bytes, so the rest starts at byte 2, with the space.
    const Extent rest = extentOf(block, std::string("۱").size(), block.text.size());
    EXPECT_GT(digit.left, rest.right);
}

TEST(TextLayout, LettersTakeTheirJoinedForms) {
    TextKit kit;
    // "ش" inside "داشتن" is joined on both sides, so it cannot be the glyph of the letter standing alone.
    const TextBlock alone = kit.layout.layOut("ش", sized(40));
    const TextBlock word = kit.layout.layOut("داشتن", sized(40));
    // Two two-byte letters come before it, so this is byte 4, the cluster to look for among the
    // word's glyphs.
    const std::size_t shin = word.text.find("ش");
    ASSERT_EQ(alone.glyphs.size(), 1U);
    const auto joined = std::find_if(word.glyphs.begin(), word.glyphs.end(),
                                     [&](const PlacedGlyph& glyph) { return glyph.cluster == shin; });
    ASSERT_NE(joined, word.glyphs.end());
    EXPECT_NE(joined->glyphId, alone.glyphs[0].glyphId);
}

TEST(TextLayout, LatinWordsUseTheLatinFaceInLeftToRightOrder) {
    TextKit kit;
    TextStyle style = sized(36);
    style.weight = FontWeight::Bold;
    const TextBlock block = kit.layout.layOut("سطح Level 3", style);
    // Three two-byte letters and a space put "Level" at byte 7. The space at byte 6 is before it
    // and so is expected in the Arabic face.
    const auto level = static_cast<std::uint32_t>(block.text.find("Level"));
    // Digits and spaces follow the letters before them: " 3" belongs to the Latin run.
    for (const PlacedGlyph& glyph : block.glyphs) {
        const bool latin = glyph.cluster >= level;
        EXPECT_EQ(glyph.face, latin ? FontFace::LatinBold : FontFace::ArabicBold) << "cluster " << glyph.cluster;
    }
    const std::vector<std::uint32_t> clusters = clustersLeftToRight(block, level, level + 5);
    // One glyph for each letter, at bytes 7 to 11 and in reading order.
    EXPECT_EQ(clusters, (std::vector<std::uint32_t>{level, level + 1, level + 2, level + 3, level + 4}));
    // The Persian word opens the right-to-left sentence: it is on the right.
    EXPECT_GT(extentOf(block, "سطح").left, extentOf(block, "Level").right);
}

TEST(TextLayout, LatinSentenceRunsLeftToRight) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("Beatfall ۲", sized(30));
    // The Persian digit at the end does not turn a sentence that opens with a Latin word.
    EXPECT_FALSE(block.lines.at(0).rightToLeft);
    EXPECT_LT(extentOf(block, "Beatfall").right, extentOf(block, "۲").left);
}

// Has single spaces and no line breaks; the wrapping test relies on this when it expects exactly
// one space between neighbouring lines.
const std::string longSentence =
    "برای باز کردن این مرحله باید دست کم سه ستاره در مرحله قبل به دست بیاوری و یک قلب داشته باشی";

TEST(TextLayout, WrapsAtSpacesIntoLinesNoWiderThanTheWidth) {
    TextKit kit;
    TextStyle style = sized(32);
    style.wrapWidth = 400;
    const TextBlock block = kit.layout.layOut(longSentence, style);
    ASSERT_GE(block.lines.size(), 3U);
    // The block takes the wrap width itself, not the width of its longest line.
    EXPECT_FLOAT_EQ(block.width, 400.0F);
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const TextLine& line = block.lines[i];
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_LE(line.width, 400.0F);
        EXPECT_GT(line.glyphCount, 0U);
        EXPECT_NE(block.text[line.textBegin], ' ');
        EXPECT_NE(block.text[line.textEnd - 1], ' ');
        if (i > 0) {
            // Reading order: each line continues the text where the line above stopped, one space later.
            EXPECT_EQ(block.text.substr(block.lines[i - 1].textEnd, line.textBegin - block.lines[i - 1].textEnd),
                      " ");
            EXPECT_GT(line.baseline, block.lines[i - 1].baseline);
        }
        // A line's glyphs are one contiguous slice of block.glyphs, and they must agree with the
        // line on both its index and its byte range.
        for (std::size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            EXPECT_EQ(block.glyphs[g].line, i);
            EXPECT_GE(block.glyphs[g].cluster, line.textBegin);
            EXPECT_LT(block.glyphs[g].cluster, line.textEnd);
        }
    }
    EXPECT_EQ(block.lines.front().textBegin, 0U);
    EXPECT_EQ(block.lines.back().textEnd, block.text.size());
    // The first word of the paragraph is on the right of the top line.
    const Extent firstWord = extentOf(block, "برای");
    const TextLine& top = block.lines.front();
    for (std::size_t g = top.firstGlyph; g < top.firstGlyph + top.glyphCount; ++g) {
        // The word is four two-byte letters, so clusters from 8 on belong to what follows it.
        if (block.glyphs[g].cluster >= std::string("برای").size()) {
            EXPECT_LT(block.glyphs[g].x, firstWord.left);
        }
    }
}

TEST(TextLayout, WrappedLinesKeepTheDirectionOfTheirParagraph) {
    TextKit kit;
    // The second line starts with a Latin word but belongs to a Persian paragraph, so it still reads right to
    // left: the Latin word on the right, the Persian word after it on the left.
    const float secondLineWidth = kit.layout.layOut("Beatfall بازی", sized(32)).width;
    // The wrap width below is at most one pixel more than the second line needs. This margin makes
    // sure the first two words do not fit in it, so the break falls before "Beatfall".
    ASSERT_GT(kit.layout.layOut("مرحله Beatfall", sized(32)).width, secondLineWidth + 2);
    TextStyle style = sized(32);
    // The cast drops the fraction and the added pixel makes up for it: a width of 200.6 gives 201,
    // which still holds the line.
    style.wrapWidth = static_cast<int>(secondLineWidth) + 1;
    const TextBlock block = kit.layout.layOut("مرحله Beatfall بازی", style);
    ASSERT_EQ(block.lines.size(), 2U);
    EXPECT_TRUE(block.lines[1].rightToLeft);
    EXPECT_GT(extentOf(block, "Beatfall").left, extentOf(block, "بازی").right);
}

TEST(TextLayout, AWordWiderThanTheWrapWidthGetsALineOfItsOwn) {
    TextKit kit;
    TextStyle style = sized(40);
    style.wrapWidth = 60;
    const TextBlock block = kit.layout.layOut("ب مسابقه‌ها ب", style);
    // The long word also contains a zero-width non-joiner; three lines show that it is not split
    // there, even when too wide.
    ASSERT_EQ(block.lines.size(), 3U);
    EXPECT_GT(block.lines[1].width, 60.0F);
    // Here the block grows past the wrap width to hold the overwide line.
    EXPECT_FLOAT_EQ(block.width, block.lines[1].width);
}

TEST(TextLayout, LineBreaksInTheTextStartNewParagraphs) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("خط اول\nLine two\r\n", sized(30));
    // "\r\n" counts as one break, and a break at the very end still opens a third, empty line.
    ASSERT_EQ(block.lines.size(), 3U);
    EXPECT_TRUE(block.lines[0].rightToLeft);
    EXPECT_FALSE(block.lines[1].rightToLeft);
    EXPECT_EQ(block.text.substr(block.lines[1].textBegin, block.lines[1].textEnd - block.lines[1].textBegin),
              "Line two");
    EXPECT_EQ(block.lines[2].glyphCount, 0U);
    EXPECT_GT(block.lines[1].baseline, block.lines[0].baseline);
}

TEST(TextLayout, LineSpacingSpreadsBaselines) {
    TextKit kit;
    TextStyle style = sized(30);
    const TextBlock single = kit.layout.layOut("یک\nدو", style);
    style.lineSpacing = 2.0F;
    const TextBlock doubled = kit.layout.layOut("یک\nدو", style);
    const float singleGap = single.lines[1].baseline - single.lines[0].baseline;
    const float doubleGap = doubled.lines[1].baseline - doubled.lines[0].baseline;
    EXPECT_NEAR(doubleGap, 2 * singleGap, 1.0F);
    // Two lines have one gap between them, so doubling the spacing adds one gap to the height, not
    // one for each line.
    EXPECT_NEAR(doubled.height - single.height, singleGap, 1.0F);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBlock) {
    struct Case {
        TextAlign align;
        float expectedLeftMargin;  // as a share of the free room
    };
    const std::vector<Case> cases{{TextAlign::Right, 1.0F}, {TextAlign::Left, 0.0F}, {TextAlign::Center, 0.5F}};
    TextKit kit;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        TextStyle style = sized(32);
        style.wrapWidth = 500;
        style.align = c.align;
        const TextBlock block = kit.layout.layOut("قلب\nسه ستاره", style);
        ASSERT_EQ(block.lines.size(), 2U);
        for (const TextLine& line : block.lines) {
            const float room = block.width - line.width;
            // With little room the three alignments would fall within the one-pixel tolerance of
            // each other.
            ASSERT_GT(room, 100.0F);
            EXPECT_NEAR(line.x, room * c.expectedLeftMargin, 1.0F);
            // The glyphs themselves sit in [x, x + width).
            const Extent glyphs = extentOf(block, line.textBegin, line.textEnd);
            EXPECT_GE(glyphs.left, line.x - 1);
            EXPECT_LT(glyphs.right, line.x + line.width);
        }
    }
}

TEST(TextLayout, InkBoundsCoverTheTextAndReachBelowTheBaseline) {
    TextKit kit;
    const TextBlock block = kit.layout.layOut("زمین", sized(48));
    ASSERT_FALSE(block.inkBounds.empty());
    const int baseline = static_cast<int>(block.lines[0].baseline);
    EXPECT_LT(block.inkBounds.top, baseline);
    EXPECT_GT(block.inkBounds.bottom, baseline);  // ز and ن descend
    // Ink may overhang the advance widths a little, hence the four spare pixels; the next check
    // rules out bounds that cover just part of the word.
    EXPECT_LE(block.inkBounds.width(), static_cast<int>(block.width) + 4);
    EXPECT_GT(block.inkBounds.width(), static_cast<int>(block.width) / 2);
}

TEST(TextLayout, EmptyAndBlankTextLayOutAsOneEmptyLine) {
    TextKit kit;
    for (const std::string text : {"", "   "}) {
        const TextBlock block = kit.layout.layOut(text, sized(30));
        ASSERT_EQ(block.lines.size(), 1U);
        EXPECT_TRUE(block.inkBounds.empty());
        // Text without ink still takes up the height of a line.
        EXPECT_GT(block.height, 0.0F);
    }
}

TEST(TextLayout, MalformedUtf8IsDrawnAsReplacementCharacters) {
    TextKit kit;
    const std::string broken = "سه\xFF ستاره\xC0";
    const TextBlock block = kit.layout.layOut(broken, sized(30));
    // EF BF BD is U+FFFD in UTF-8. Each bad byte grows to three, so later offsets shift: "ستاره"
    // starts at byte 6 of the input but at byte 8 of block.text, which is the string clusters
    // refer to.
    EXPECT_EQ(block.text, "سه\xEF\xBF\xBD ستاره\xEF\xBF\xBD");
    // Nothing around the broken bytes is lost.
    EXPECT_GT(extentOf(block, "سه").count, 0U);
    EXPECT_GT(extentOf(block, "ستاره").count, 0U);
}

TEST(TextLayout, RejectsStylesItCannotLayOut) {
    TextKit kit;
    // Each style has one bad field and keeps the defaults elsewhere, so a throw can be put down to
    // that field.
    std::vector<TextStyle> styles(5);
    styles[0].pixelSize = 0;
    styles[1].pixelSize = FontLibrary::maximumPixelSize + 1;
    styles[2].wrapWidth = -1;
    styles[3].lineSpacing = 0;
    // NaN compares false with everything, so a check written as "<= 0" would let it through.
    styles[4].lineSpacing = std::numeric_limits<float>::quiet_NaN();
    for (const TextStyle& style : styles) EXPECT_THROW(kit.layout.layOut("قلب", style), std::invalid_argument);
    // A rejected style must not count as a layout.
    EXPECT_EQ(kit.layout.layoutsDone(), 0U);
}

TEST(FontLibrary, NamesTheFontFileThatIsMissing) {
    testing::TempDir empty;
    try {
        FontLibrary fonts(empty.path());
        // Reached only if the constructor does not throw; an exception of another type escapes the
        // catch and fails the test as well.
        FAIL() << "loaded fonts from an empty folder";
    } catch (const FontError& error) {
        EXPECT_NE(std::string(error.what()).find("NotoSansArabicUI-Regular.ttf"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace beatfall
