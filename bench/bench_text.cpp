// Cost of putting a new Persian label on screen: shaping, line layout and rasterising, with the glyph cache cold
// (first screen of a session) and warm (later labels reuse letters already rendered).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/sdl/TextCache.h"

namespace {

using namespace beatfall;

// The size of this table is the number base newLabel uses, so adding or removing a word changes
// the text of nearly every label.
constexpr std::array<std::string_view, 24> words{
    "ستاره",  "قلب",   "مرحله", "رایگان", "زمان", "باقی", "مانده",  "امتیاز", "بازی",  "آهنگ",  "سطح",  "جایزه",
    "دریافت", "ویدیو", "تماشا", "سکه",    "بعدی", "شروع", "دوباره", "پایان",  "برنده", "رکورد", "دسته", "خرید",
};

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, those of the form
// 10xxxxxx. "قلب" is six bytes but three letters. Spaces are left out.
std::size_t letterCount(std::string_view text) {
    std::size_t letters = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0U) != 0x80U && value != ' ') ++letters;
    }
    return letters;
}

// A label of about 40 letters that differs for every `serial`: its words are the base-24 digits of the serial.
std::string newLabel(std::size_t serial) {
    std::string text;
    std::size_t digits = serial;
    std::size_t round = 0;
    // Whole words are added until 40 letters are reached. The longest word has six, so a label
    // ends with 40 to 45.
    while (letterCount(text) < 40) {
        if (!text.empty()) text += ' ';
        // The shift by 7 each round keeps the words varied once the digits have run out and are
        // all zero. Serial 25 takes word 25 % 24 = 1, then (1 + 7) = 8, then 14, 21 and so on.
        text += words.at((digits + round * 7) % words.size());
        digits /= words.size();
        ++round;
    }
    return text;
}

// The library is built on the first call and shared by all benchmarks here, so a cold glyph cache
// does not mean reloading the fonts.
FontLibrary& fonts() {
    static FontLibrary library(FontLibrary::defaultFontsDir());
    return library;
}

// Size and alignment are the same for every key, so only the text tells two keys apart.
TextKey keyFor(std::string text) {
    TextKey key;
    key.text = std::move(text);
    key.style.pixelSize = 48;
    key.style.align = TextAlign::Right;
    return key;
}

// All four objects are rebuilt in each iteration, so no glyph carries over from the previous
// label. Their construction and destruction, and building the label text, are timed too.
void newLabelColdGlyphs(benchmark::State& state) {
    std::size_t serial = 0;
    for (auto _ : state) {
        GlyphCache glyphs(fonts());
        TextLayout layout(fonts(), glyphs);
        TextRasterizer rasterizer(glyphs);
        TextCache cache(layout, rasterizer);
        benchmark::DoNotOptimize(cache.get(keyFor(newLabel(serial++))).bitmap.pixels.data());
    }
}
BENCHMARK(newLabelColdGlyphs)->Unit(benchmark::kMicrosecond);

void newLabelWarmGlyphs(benchmark::State& state) {
    GlyphCache glyphs(fonts());
    TextLayout layout(fonts(), glyphs);
    TextRasterizer rasterizer(glyphs);
    TextCache cache(layout, rasterizer);
    std::size_t serial = 0;
    // One label is laid out before the timing to fill the glyph cache. Every later serial gives a
    // new text, so the loop reuses glyphs but not finished labels.
    cache.get(keyFor(newLabel(serial++)));
    for (auto _ : state) benchmark::DoNotOptimize(cache.get(keyFor(newLabel(serial++))).bitmap.pixels.data());
    state.counters["glyphs rendered"] = static_cast<double>(glyphs.glyphsRendered());
}
BENCHMARK(newLabelWarmGlyphs)->Unit(benchmark::kMicrosecond);

// Calls the layout and the rasteriser directly, without a TextCache. Each iteration joins three
// labels, over 120 letters, and wraps them at 600; moving on by three serials keeps the paragraphs
// different.
void wrappedParagraphWarmGlyphs(benchmark::State& state) {
    GlyphCache glyphs(fonts());
    TextLayout layout(fonts(), glyphs);
    TextRasterizer rasterizer(glyphs);
    std::size_t serial = 0;
    TextStyle style;
    style.pixelSize = 40;
    style.wrapWidth = 600;
    for (auto _ : state) {
        const std::string text = newLabel(serial) + " " + newLabel(serial + 1) + " " + newLabel(serial + 2);
        serial += 3;
        benchmark::DoNotOptimize(rasterizer.coverage(layout.layOut(text, style)).pixels.data());
    }
}
BENCHMARK(wrappedParagraphWarmGlyphs)->Unit(benchmark::kMicrosecond);

void sameLabelFromTheCache(benchmark::State& state) {
    GlyphCache glyphs(fonts());
    TextLayout layout(fonts(), glyphs);
    TextRasterizer rasterizer(glyphs);
    TextCache cache(layout, rasterizer);
    // The key is built once outside the loop, which leaves only the lookup to time after the first
    // pass has made the entry. The layouts counter shows whether later passes were answered from
    // the cache.
    const TextKey key = keyFor(newLabel(0));
    for (auto _ : state) benchmark::DoNotOptimize(&cache.get(key));
    state.counters["layouts"] = static_cast<double>(layout.layoutsDone());
}
BENCHMARK(sameLabelFromTheCache);

}  // namespace
