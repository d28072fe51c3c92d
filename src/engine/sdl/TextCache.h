#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/sdl/TextBitmap.h"
#include "engine/sdl/TextBlock.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextRasterizer.h"
#include "engine/sdl/TextStyle.h"

namespace beatfall {

// What a label's look depends on. Colour is not part of it: the renderer tints the coverage bitmap.
struct TextKey {
    std::string text;
    TextStyle style;

    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
};

struct CachedText {
    TextBlock block;
    TextBitmap bitmap;  // coverage
};

// Laid-out and rasterised labels by key, the least recently used dropped beyond the capacity. A label is laid
// out again only when its text, size, weight, alignment, wrap width or line spacing changes.
class TextCache {
public:
    static constexpr std::size_t defaultCapacity = 256;

    TextCache(TextLayout& layout, TextRasterizer& rasterizer, std::size_t capacity = defaultCapacity);

    // The reference stays valid until `capacity` other keys have been asked for.
    const CachedText& get(const TextKey& key);
    bool contains(const TextKey& key) const { return entries_.contains(key); }
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    using Order = std::list<TextKey>;  // most recently used first
    struct Entry {
        CachedText text;
        Order::iterator position;
    };

    TextLayout& layout_;
    TextRasterizer& rasterizer_;
    std::size_t capacity_;
    Order order_;
    std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
};

}  // namespace beatfall
