/*
 * Merges two separately arriving answers into one list of rows. begin clears the last load and
 * hands out a new ticket; takeTop and takeAround then accept one answer each under that ticket, in
 * either order, and whichever comes second builds the rows.
 */
#include "services/OnlineBoard.h"

#include <algorithm>

namespace beatfall {

std::uint64_t OnlineBoard::begin(std::int64_t songId) {
    songId_ = songId;
    state_ = State::Loading;
    top_.reset();
    around_.reset();
    rows_.clear();
    return ++ticket_;
}

void OnlineBoard::takeTop(std::uint64_t ticket, Answer rows) {
    if (ticket != ticket_ || top_) return;
    top_ = std::move(rows);
    settleWhenAnswered();
}

void OnlineBoard::takeAround(std::uint64_t ticket, Answer rows) {
    if (ticket != ticket_ || around_) return;
    around_ = std::move(rows);
    settleWhenAnswered();
}

void OnlineBoard::settleWhenAnswered() {
    // The outer optional tells whether an answer arrived, the inner one whether it held rows, so a
    // failed first answer still leaves the board loading until the second.
    if (!top_ || !around_) return;
    if (!*top_ || !*around_) {
        state_ = State::Offline;
        return;
    }
    const std::vector<BoardEntry>& top = **top_;
    const std::vector<BoardEntry>& around = **around_;
    for (std::size_t i = 0; i < top.size() && i < static_cast<std::size_t>(kTopRows); ++i) {
        rows_.push_back({top[i], top[i].player == self_});
    }
    const auto listed = [this](const BoardEntry& entry) {
        return std::any_of(rows_.begin(), rows_.end(), [&](const Row& row) { return row.entry.player == entry.player; });
    };
    // With top ranks 1 to 5, ranks 4 to 8 around the player add only 6, 7 and 8 and no gap, while
    // ranks 9 to 13 add a gap row and all five, 11 rows in total.
    for (const BoardEntry& entry : around) {
        if (listed(entry)) continue;
        // A rank that does not follow the last row shown leaves out the rows between.
        if (!rows_.empty() && entry.rank > rows_.back().entry.rank + 1) rows_.push_back({{}, false, true});
        rows_.push_back({entry, entry.player == self_});
    }
    // A server that answers more rows than asked for does not push the view off its card.
    if (rows_.size() > static_cast<std::size_t>(kMostRows)) rows_.resize(kMostRows);
    state_ = State::Rows;
}

std::optional<std::size_t> OnlineBoard::ownRow() const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].own) return i;
    }
    return std::nullopt;
}

}  // namespace beatfall
