/*
 * Walks a list of moments by index and keeps the current entry's due time in next_. reset and
 * advance both end in refresh, so isDue needs only one comparison.
 */
#include "level/rules/MomentCursor.h"

namespace beatfall {

void MomentCursor::reset(const std::vector<std::int32_t>& list, std::int32_t lookAhead) {
    list_ = &list;
    lookAhead_ = lookAhead;
    index_ = 0;
    refresh();
}

bool MomentCursor::has(std::int32_t offset) const {
    if (list_ == nullptr) return false;
    // Widened to 64 bits so that index plus offset cannot overflow; a negative position is then
    // refused before the unsigned comparison.
    const std::int64_t at = static_cast<std::int64_t>(index_) + offset;
    return at >= 0 && static_cast<std::size_t>(at) < list_->size();
}

std::int32_t MomentCursor::entry(std::int32_t offset) const {
    return (*list_)[static_cast<std::size_t>(static_cast<std::int64_t>(index_) + offset)];
}

void MomentCursor::advance(std::int32_t entries) {
    index_ += entries;
    refresh();
}

// An entry of 1000 with a look-ahead of 300 falls due at 700.
void MomentCursor::refresh() { next_ = has(0) ? minus(entry(), lookAhead_) : kNoMoreEntries; }

}  // namespace beatfall
