/*
 * Turns hit offsets in milliseconds into marks along a horizontal scale. The nodes are built once
 * at start; after that a frame takes the new offsets from the shared source, writes them into a
 * ring of fixed size and redraws the row only if something arrived. A mark node stands for an age,
 * not for a particular hit, so each arrival moves and recolours the whole row. A changed settings
 * revision is handled before any hits are taken.
 */
#include "level/HitTimingBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "game/EnginePlayerSettings.h"
#include "game/PersianDigits.h"
#include "level/SizeUtils.h"
#include "play/rules/HitTimingSource.h"

namespace beatfall {
namespace {

constexpr Color kBack{0.02F, 0.02F, 0.06F, 0.75F};
constexpr Color kCentre{1, 1, 1, 0.8F};
constexpr Color kEarly = Color::rgb255(0, 170, 255);
constexpr Color kOnTime = Color::rgb255(0, 230, 140);
constexpr Color kLate = Color::rgb255(255, 120, 0);

// The limit itself counts as on time. The colour goes by the unrounded offset, so 35.4 ms is
// coloured late although its text rounds to 35.
Color colourOf(float ms) {
    if (std::abs(ms) <= HitTimingBar::kOnTimeMs) return kOnTime;
    return ms < 0 ? kEarly : kLate;
}

std::string msText(float ms) { return PersianDigits::signedOf(std::lround(ms)); }

}  // namespace

HitTimingBar::HitTimingBar(std::shared_ptr<HitTimingSource> source) : source_(std::move(source)) {
    // Room for more hits than a frame can bring, so that taking them never allocates.
    incoming_.reserve(64);
}

HitTimingBar::~HitTimingBar() = default;

void HitTimingBar::start() {
    const Vec2 field = SizeUtils::getScreenSizeInSpace();
    // The distance from the centre line to a 150 ms offset. The backing is 0.2 wider in all, so a
    // mark clamped to either end still lies on it.
    halfWidth_ = field.x * 0.36F;
    Node& bar = node().addChild("HitTimingBar");
    bar.position = {0, kBarY};
    bar.order = 4;
    bar.sprite = Sprite{.shape = Shape::RoundedRect,
                        .size = {2 * halfWidth_ + 0.2F, kBarHeight + 0.14F},
                        .color = kBack,
                        .cornerRadius = (kBarHeight + 0.14F) / 2};
    Node& centre = bar.addChild("Centre");
    centre.sprite = Sprite{.shape = Shape::Rect, .size = {0.03F, kBarHeight + 0.1F}, .color = kCentre};
    centre.order = 2;
    for (float edge : {-kOnTimeMs, kOnTimeMs}) {
        Node& tick = bar.addChild("OnTimeEdge");
        // The same scale as the marks use: 35 of 150 ms puts a tick about 0.23 of the half width
        // from the centre.
        tick.position = {edge / kRangeMs * halfWidth_, 0};
        tick.sprite = Sprite{.shape = Shape::Rect, .size = {0.015F, kBarHeight}, .color = kOnTime.withAlpha(0.6F)};
        tick.order = 1;
    }
    for (int i = 0; i < kMarks; ++i) {
        Node& mark = bar.addChild("Mark" + std::to_string(i));
        mark.sprite = Sprite{.shape = Shape::Rect, .size = {0.05F, kBarHeight}, .color = kOnTime};
        mark.order = 3;
        mark.setActive(false);
        marks_[static_cast<std::size_t>(i)] = &mark;
    }
    lastLabel_ = &bar.addChild("LastHit");
    lastLabel_->position = {halfWidth_ + 0.45F, 0};
    lastLabel_->label = Label{.fontSize = 0.24F, .bold = true, .color = Color::white()};
    lastLabel_->order = 3;
    bar_ = &bar;
    readSetting();
}

// Notes the revision first, so update returns here only after another change. Switching the bar
// off leaves the ring as it is, so the earlier marks come back with the bar.
void HitTimingBar::readSetting() {
    revision_ = EnginePlayerSettings::revision();
    if (bar_ == nullptr) return;
    const bool on = EnginePlayerSettings::of(engine()).timingBar();
    // Hits made while the bar was off are not this bar's news.
    if (on && !bar_->activeSelf() && source_) {
        source_->takeNewHits(incoming_);
        incoming_.clear();
    }
    bar_->setActive(on);
}

void HitTimingBar::update() {
    if (EnginePlayerSettings::revision() != revision_) readSetting();
    // Off (as it is unless the player turns it on), the bar costs the frame nothing.
    if (!source_ || bar_ == nullptr || !bar_->activeSelf()) return;
    // The source appends, so offsets left from the last frame would be counted again; clearing
    // keeps the reserved capacity.
    incoming_.clear();
    source_->takeNewHits(incoming_);
    if (incoming_.empty()) return;
    for (float ms : incoming_) {
        // Starting from -1, the first hit takes slot 0. After slot 19 the index wraps and
        // overwrites the oldest hit, while the count stays at 20.
        newest_ = (newest_ + 1) % kMarks;
        offsets_[static_cast<std::size_t>(newest_)] = ms;
        count_ = std::min(count_ + 1, kMarks);
    }
    place();
}

void HitTimingBar::place() {
    for (int age = 0; age < kMarks; ++age) {
        Node* mark = marks_[static_cast<std::size_t>(age)];
        if (age >= count_) {
            mark->setActive(false);
            continue;
        }
        // Steps back from the newest slot; adding kMarks keeps the remainder from going negative:
        // newest 2 and age 5 give (2 - 5 + 20) % 20 = 17.
        const float ms = offsets_[static_cast<std::size_t>((newest_ - age + kMarks) % kMarks)];
        mark->setActive(true);
        mark->position = {std::clamp(ms / kRangeMs, -1.0F, 1.0F) * halfWidth_, 0};
        // The newest mark in front, each older one fainter.
        mark->order = 3 + kMarks - age;
        // Opacity falls evenly from 1 at age 0 to 0.335 at age 19, so even the oldest mark can be
        // seen.
        mark->sprite->color = colourOf(ms).withAlpha(1.0F - 0.7F * static_cast<float>(age) / kMarks);
        mark->sprite->size.y = age == 0 ? kBarHeight + 0.12F : kBarHeight;
    }
    // Needs at least one stored hit, which update ensures by returning early when nothing came.
    // The text shows the full offset even where the mark was clamped.
    lastLabel_->label->text = msText(offsets_[static_cast<std::size_t>(newest_)]);
    lastLabel_->label->color = colourOf(offsets_[static_cast<std::size_t>(newest_)]);
}

std::vector<float> HitTimingBar::recentMs() const {
    std::vector<float> recent;
    for (int age = 0; age < count_; ++age) recent.push_back(offsets_[static_cast<std::size_t>((newest_ - age + kMarks) % kMarks)]);
    return recent;
}

}  // namespace beatfall
