#include "engine/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace beatfall {
namespace {

// Buttons whose centres are this close in height are on one row (canvas units).
constexpr float kRowTolerance = 30;

bool readsBefore(const FocusRing::Candidate& a, const FocusRing::Candidate& b) {
    const float dy = a.position.y - b.position.y;
    if (std::abs(dy) > kRowTolerance) return dy > 0;  // higher first
    return a.position.x > b.position.x;               // then right to left
}

}  // namespace

FocusRing::Key FocusRing::keyOf(std::string_view name) {
    if (name == "Tab") return Key::Next;
    if (name == "Shift+Tab") return Key::Previous;
    if (name == "Up" || name == "Shift+Up") return Key::Up;
    if (name == "Down" || name == "Shift+Down") return Key::Down;
    if (name == "Left" || name == "Shift+Left") return Key::Left;
    if (name == "Right" || name == "Shift+Right") return Key::Right;
    if (name == "Return" || name == "Keypad Enter" || name == "Space") return Key::Press;
    return Key::None;
}

void FocusRing::setCandidates(std::uint64_t scope, const std::vector<Candidate>& candidates) {
    candidates_ = candidates;
    // Stable: buttons at one place keep the order they were made in.
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return readsBefore(a, b); });
    if (!scope_ || *scope_ != scope) {
        focused_ = defaultId();
    } else if (focused_ != 0 && find(focused_) == nullptr) {
        // The focused button went (a row's download turned into its progress): the player keeps their place.
        focused_ = nearestTo(focusedAt_);
    }
    scope_ = scope;
    if (const Candidate* at = find(focused_)) focusedAt_ = at->position;
}

std::uint64_t FocusRing::handle(Key key) {
    if (key == Key::None) return 0;
    visible_ = true;
    if (key == Key::Press) {
        if (find(focused_) != nullptr) return focused_;
        return defaultId();
    }
    if (candidates_.empty()) return 0;
    if (find(focused_) == nullptr) {
        // The first move only shows where the focus starts.
        focused_ = defaultId() != 0 ? defaultId() : candidates_.front().id;
        return 0;
    }
    switch (key) {
        case Key::Next: focused_ = stepInReadingOrder(1); break;
        case Key::Previous: focused_ = stepInReadingOrder(-1); break;
        case Key::Up: focused_ = nearestToward({0, 1}); break;
        case Key::Down: focused_ = nearestToward({0, -1}); break;
        case Key::Left: focused_ = nearestToward({-1, 0}); break;
        case Key::Right: focused_ = nearestToward({1, 0}); break;
        default: break;
    }
    return 0;
}

const FocusRing::Candidate* FocusRing::find(std::uint64_t id) const {
    if (id == 0) return nullptr;
    auto found = std::find_if(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return c.id == id; });
    return found == candidates_.end() ? nullptr : &*found;
}

std::uint64_t FocusRing::nearestTo(Vec2 place) const {
    const Candidate* nearest = nullptr;
    float best = 0;
    for (const Candidate& candidate : candidates_) {
        const Vec2 d{candidate.position.x - place.x, candidate.position.y - place.y};
        const float distance = d.x * d.x + d.y * d.y;
        if (nearest == nullptr || distance < best) {
            nearest = &candidate;
            best = distance;
        }
    }
    return nearest != nullptr ? nearest->id : 0;
}

std::uint64_t FocusRing::defaultId() const {
    auto found = std::find_if(candidates_.begin(), candidates_.end(), [](const Candidate& c) { return c.isDefault; });
    return found == candidates_.end() ? 0 : found->id;
}

std::uint64_t FocusRing::stepInReadingOrder(int direction) const {
    const auto count = static_cast<std::ptrdiff_t>(candidates_.size());
    const std::ptrdiff_t at = find(focused_) - candidates_.data();
    const std::ptrdiff_t next = ((at + direction) % count + count) % count;
    return candidates_[static_cast<std::size_t>(next)].id;
}

// The button that way as the eye finds it: of those whose centre lies ahead, one in line (its box level with the
// focused one's across the move) before any other, the nearest first; else the nearest within a cone of about 63
// degrees either side, a sideways step counting double. The cone keeps Left and Right along the tab bar from
// climbing into the row of buttons above it. Stays when there is none.
std::uint64_t FocusRing::nearestToward(Vec2 direction) const {
    const Candidate& from = *find(focused_);
    const Vec2 across{std::abs(direction.y), std::abs(direction.x)};
    const float fromHalf = (from.size.x * across.x + from.size.y * across.y) / 2;
    std::uint64_t best = focused_;
    bool bestInLine = false;
    float bestCost = std::numeric_limits<float>::max();
    for (const Candidate& candidate : candidates_) {
        const Vec2 gap = candidate.position - from.position;
        const float ahead = gap.x * direction.x + gap.y * direction.y;
        if (ahead <= 1.0F) continue;
        const float aside = std::abs(gap.x * across.x + gap.y * across.y);
        const float half = (candidate.size.x * across.x + candidate.size.y * across.y) / 2;
        const bool inLine = aside <= fromHalf + half;
        if (!inLine && aside > 2 * ahead) continue;
        const float cost = inLine ? ahead + aside / 100 : ahead + 2 * aside;
        if ((inLine && !bestInLine) || (inLine == bestInLine && cost < bestCost)) {
            bestInLine = inLine;
            bestCost = cost;
            best = candidate.id;
        }
    }
    return best;
}

}  // namespace beatfall
