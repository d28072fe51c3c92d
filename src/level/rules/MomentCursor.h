#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace beatfall {

// A cursor over one of a level's ascending millisecond lists. `next()` is the clock time at which the entry under
// the cursor falls due: the entry minus the look-ahead (notes are released early enough to fall to the buttons by
// their moment), or kNoMoreEntries once the list is used up. Differences wrap as 32-bit integers, as the charts'
// clock always compared them.
class MomentCursor {
public:
    static constexpr std::int32_t kNoMoreEntries = 2147483647;

    MomentCursor() = default;
    // Back to the first entry. The list is read in place and must outlive the cursor's use.
    void reset(const std::vector<std::int32_t>& list, std::int32_t lookAhead = 0);

    bool isDue(std::int32_t clock) const { return clock >= next_; }
    std::int32_t next() const { return next_; }
    std::int32_t index() const { return index_; }
    bool atEnd() const { return list_ == nullptr || static_cast<std::size_t>(index_) >= list_->size(); }
    // The entry `offset` places after the cursor; the caller checks has(offset) first.
    bool has(std::int32_t offset) const;
    std::int32_t entry(std::int32_t offset = 0) const;
    // The cursor is on the list's last entry.
    bool isLast() const { return has(0) && !has(1); }
    void advance(std::int32_t entries = 1);

    // a − b as the clock compares them: wrapping, never overflowing.
    static std::int32_t minus(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }

private:
    void refresh();

    const std::vector<std::int32_t>* list_ = nullptr;
    std::int32_t lookAhead_ = 0;
    std::int32_t index_ = 0;
    std::int32_t next_ = kNoMoreEntries;
};

}  // namespace beatfall
