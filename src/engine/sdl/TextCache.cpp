/*
 * Keeps finished labels so that a repeated request skips layout and rasterising. A hash map holds
 * the entries and a list holds the same keys by recency; each entry stores its place in the list,
 * so reordering needs no search. Both containers must change together.
 */
#include "engine/sdl/TextCache.h"

#include <functional>

namespace beatfall {
namespace {

void mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9E3779B97F4A7C15ULL + (seed << 6U) + (seed >> 2U); }

}  // namespace

std::size_t TextKeyHash::operator()(const TextKey& key) const {
    std::size_t seed = std::hash<std::string>{}(key.text);
    mix(seed, static_cast<std::size_t>(key.style.weight));
    mix(seed, std::hash<int>{}(key.style.pixelSize));
    mix(seed, static_cast<std::size_t>(key.style.align));
    mix(seed, std::hash<int>{}(key.style.wrapWidth));
    mix(seed, std::hash<float>{}(key.style.lineSpacing));
    return seed;
}

TextCache::TextCache(TextLayout& layout, TextRasterizer& rasterizer, std::size_t capacity)
    : layout_(layout), rasterizer_(rasterizer), capacity_(capacity < 1 ? 1 : capacity) {}

const CachedText& TextCache::get(const TextKey& key) {
    if (auto found = entries_.find(key); found != entries_.end()) {
        // Splicing moves the node without copying it, so the stored iterator stays valid.
        order_.splice(order_.begin(), order_, found->second.position);
        return found->second.text;
    }
    TextBlock block = layout_.layOut(key.text, key.style);
    TextBitmap bitmap = rasterizer_.coverage(block);
    if (entries_.size() >= capacity_) {
        // The map entry goes first: its key is read from the list node that the next line
        // destroys.
        entries_.erase(order_.back());
        order_.pop_back();
    }
    order_.push_front(key);
    auto inserted = entries_.emplace(key, Entry{{std::move(block), std::move(bitmap)}, order_.begin()});
    return inserted.first->second.text;
}

void TextCache::clear() {
    entries_.clear();
    order_.clear();
}

}  // namespace beatfall
