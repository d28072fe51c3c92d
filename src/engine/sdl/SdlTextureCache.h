#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace beatfall {

// Textures (with what the renderer needs to place them) by key, dropped once unused for a number of frames, so
// that a clock label or a growing animation does not pile up textures for looks that are gone.
template <typename Key, typename Value, typename Hash>
class SdlTextureCache {
public:
    explicit SdlTextureCache(std::uint64_t idleFrames) : idleFrames_(idleFrames) {}

    // The entry for a key, marked as used in this frame; null when there is none.
    Value* find(const Key& key, std::uint64_t frame) {
        auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        found->second.lastUsed = frame;
        return &found->second.value;
    }
    Value& insert(const Key& key, Value value, std::uint64_t frame) {
        auto [position, added] = entries_.insert_or_assign(key, Entry{std::move(value), frame});
        return position->second.value;
    }
    void sweep(std::uint64_t frame) {
        for (auto entry = entries_.begin(); entry != entries_.end();) {
            entry = entry->second.lastUsed + idleFrames_ < frame ? entries_.erase(entry) : std::next(entry);
        }
    }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Value value;
        std::uint64_t lastUsed;
    };
    std::uint64_t idleFrames_;
    std::unordered_map<Key, Entry, Hash> entries_;
};

}  // namespace beatfall
