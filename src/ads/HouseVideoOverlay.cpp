/*
 * Plays a timed card animation over the whole window and reports through a callback whether it was
 * watched to its end. The first play builds the card's nodes, and later plays reuse them; each
 * play blocks the input below, holds the other sound and shows the node. From then on update
 * advances elapsed_, starts the preview sound once it has loaded and decides when the video is
 * over, while animate redraws the card from elapsed_ and failed_. Both the close button and the
 * timed endings go through finish, which gives back sound and input before the callback runs.
 * Destruction gives them back too, but drops the callback.
 */
#include "ads/HouseVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioLoad.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/WindowCover.h"
#include "game/PanelLook.h"
#include "game/PersianDigits.h"

namespace beatfall {
namespace {

constexpr int kOverlayOrder = 1000;
constexpr double kBeatSeconds = 0.5;  // the card pulses at 120 beats a minute
// Notes take their colour from kLanes without wrapping, and animate centres them around index 2,
// so another count needs both places changed.
constexpr int kNotes = 5;
constexpr int kBars = 9;
constexpr float kCardWidth = 860;
constexpr float kCardHeight = 1240;
constexpr float kProgressWidth = 700;

}  // namespace

HouseVideoOverlay& HouseVideoOverlay::create(Engine& engine, std::string songTitle) {
    Node& node = engine.screens().persistent().canvas().addChild("HouseVideo");
    node.order = kOverlayOrder;
    node.setActive(false);
    return node.addComponent<HouseVideoOverlay>(std::move(songTitle));
}

HouseVideoOverlay::HouseVideoOverlay(std::string songTitle) : songTitle_(std::move(songTitle)) {}

HouseVideoOverlay::~HouseVideoOverlay() = default;

void HouseVideoOverlay::play(const std::string& placementId, bool failPlayback, OnEnd onEnd) {
    Log::debug("house video starts for placement ", placementId);
    // card_ doubles as the mark that the nodes exist, so a second play does not add them again.
    if (card_ == nullptr) build();
    playing_ = true;
    failPlayback_ = failPlayback;
    failed_ = false;
    elapsed_ = 0;
    onEnd_ = std::move(onEnd);
    engine().input().addScreenBlocker();
    blocking_ = true;
    startPreview();
    node().setActive(true);
    // Draws the first frame at once; otherwise a repeated play would show the previous ending
    // until the next update.
    animate();
}

void HouseVideoOverlay::startPreview() {
    if (!preview_) {
        preview_ = engine().mixer().createSource();
        preview_->setGroup(SoundGroup::Music);
    }
    // The source has to exist by now, since it is the one exception to the hold. holding_ is set
    // before the early returns below, so a silent video still gives the sound back.
    engine().mixer().holdAllExcept(preview_.get());
    holding_ = true;
    // A clip left from an earlier play needs no loading and starts from its beginning.
    if (preview_->clip()) {
        preview_->setTime(0);
        preview_->play();
        return;
    }
    const auto file = engine().resources().find(kPreview);
    if (!file) {
        Log::warning("the house video plays without sound: ", kPreview, " is missing");
        return;
    }
    // The load finishes later; update polls it and starts the sound.
    previewLoad_ = std::make_unique<AudioLoad>(*file);
}

void HouseVideoOverlay::build() {
    Node& root = node();
    // Over the whole window, whatever its shape: the screen below is hidden whole.
    WindowCover::addTo(PanelLook::shape(root, "Backdrop", Shape::Rect, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                        PanelLook::kNight.withAlpha(0.94F)));
    Node& card = PanelLook::panel(root, "Card", {0, 40}, {kCardWidth, kCardHeight}, 64);
    card_ = &card;
    PanelLook::shape(card, "Glow", Shape::Circle, {0, 250}, {620, 620}, PanelLook::kLanes[4].withAlpha(0.16F));
    Node& disc = PanelLook::shape(card, "Disc", Shape::Circle, {0, 250}, {440, 440}, Color{0.04F, 0.04F, 0.06F, 1});
    disc_ = &disc;
    for (int groove = 0; groove < 4; ++groove) {
        // The four rings measure 400, 340, 280 and 220, all outside the 170 label.
        const float size = 400.0F - 60.0F * static_cast<float>(groove);
        PanelLook::shape(disc, "Groove", Shape::Ring, {0, 0}, {size, size}, Color{1, 1, 1, 0.10F}).sprite->ringWidth =
            3;
    }
    PanelLook::shape(disc, "Label", Shape::Circle, {0, 0}, {170, 170}, PanelLook::kDusk);
    PanelLook::shape(disc, "Rim", Shape::Ring, {0, 0}, {178, 178}, PanelLook::kLanes[0]).sprite->ringWidth = 7;
    // The rings and circles look the same at any angle; the notch and the play icon make the
    // disc's turning visible.
    PanelLook::shape(disc, "Notch", Shape::RoundedRect, {0, 160}, {16, 40}, PanelLook::kGold, 7);
    PanelLook::shape(disc, "Play", Shape::PlayIcon, {6, 0}, {64, 64}, PanelLook::kGold);

    PanelLook::text(card, "Title", {0, -60}, songTitle_, 92, Color::white(), true);
    PanelLook::text(card, "Tagline", {0, -150}, kTagline, 46, PanelLook::kSoftText);
    // An equaliser under the title that moves with the beat.
    for (int bar = 0; bar < kBars; ++bar) {
        // Centres the row on the card: with nine bars, x runs from -248 to 248 in steps of 62.
        const float x = (static_cast<float>(bar) - (kBars - 1) / 2.0F) * 62.0F;
        const Color color = PanelLook::kLanes[static_cast<std::size_t>(bar) % PanelLook::kLanes.size()];
        bars_.push_back(&PanelLook::shape(card, "Bar", Shape::RoundedRect, {x, -300}, {36, 80}, color, 18));
    }
    for (int note = 0; note < kNotes; ++note) {
        const Color color = PanelLook::kLanes[static_cast<std::size_t>(note)];
        notes_.push_back(&PanelLook::shape(card, "Note", Shape::Circle, {0, 0}, {70, 70}, color));
    }
    Node& countdown =
        PanelLook::shape(card, "Countdown", Shape::RoundedRect, {0, -450}, {560, 96}, PanelLook::kDusk, 48);
    // Left empty here, because animate writes the text on every frame.
    countdown_ = &PanelLook::text(countdown, "Text", {0, 0}, "", 46, PanelLook::kGold, true);
    countdownDigits_ = countdown_;
    PanelLook::shape(card, "Track", Shape::RoundedRect, {0, -555}, {kProgressWidth, 18}, Color{1, 1, 1, 0.12F}, 9);
    progress_ =
        &PanelLook::shape(card, "Progress", Shape::RoundedRect, {0, -555}, {kProgressWidth, 18}, PanelLook::kGold, 9);

    Node& close = PanelLook::shape(root, "Close", Shape::Circle, {400, 760}, {130, 130}, PanelLook::kDusk);
    PanelLook::shape(close, "Ring", Shape::Ring, {0, 0}, {130, 130}, Color{1, 1, 1, 0.35F}).sprite->ringWidth = 5;
    for (const float angle : {45.0F, -45.0F}) {
        Node& stroke = PanelLook::shape(close, "Cross", Shape::RoundedRect, {0, 0}, {64, 12}, Color::white(), 6);
        stroke.rotation = angle;
    }
    // The button's area is larger than the 130 circle drawn for it.
    close.button = Button{.size = {150, 150}, .onClick = [this] { this->close(); }, .isDefault = true};
    closeButton_ = &close;
}

void HouseVideoOverlay::update() {
    if (!playing_) return;
    elapsed_ += engine().time().frameTime();
    // The picture does not wait for the sound. A load that completes at 1.2 s starts the preview
    // at 1.2 s, capped at the clip's length, and the load is then dropped so that this happens
    // once.
    if (previewLoad_ && previewLoad_->isDone()) {
        if (previewLoad_->clip()) {
            preview_->setClip(previewLoad_->clip());
            preview_->setTime(std::min(elapsed_, previewLoad_->clip()->lengthSeconds()));
            preview_->play();
        } else {
            Log::warning("the house video plays without sound: ", previewLoad_->error());
        }
        previewLoad_.reset();
    }
    // Leaves at once, as the callback may already have started another play.
    if (engine().input().backPressed()) return close();
    if (failPlayback_ && !failed_ && elapsed_ >= kFailureAtSeconds) {
        // What an ad network reports as an error event: logged, and the video closes unrewarded.
        Log::warning("the house video broke off at ", kFailureAtSeconds, " s");
        failed_ = true;
        if (preview_) preview_->pause();
    }
    // With the header's values a broken video closes at 2.5 + 1.2 = 3.7 s unrewarded, and a full
    // one at 8 + 2.5 = 10.5 s rewarded.
    if (failed_ && elapsed_ >= kFailureAtSeconds + kFailureNoticeSeconds) return finish(false);
    if (!failed_ && elapsed_ >= kClipSeconds + kLingerSeconds) return finish(true);
    animate();
}

void HouseVideoOverlay::animate() {
    // The picture's own clock stops at the failure or at the clip's end, so the card stands still
    // while elapsed_ runs on towards closing.
    const double clip = failed_ ? kFailureAtSeconds : std::min(elapsed_, kClipSeconds);
    // beat runs from 0 to 1 within each half second, and the pulse decays from 1.08 towards 1. At
    // 2.6 s beat is 0.2 and pulse is 1 + 0.08 * 0.64, about 1.051.
    const auto beat = static_cast<float>(std::fmod(clip, kBeatSeconds) / kBeatSeconds);
    const float pulse = 1.0F + 0.08F * (1.0F - beat) * (1.0F - beat);
    disc_->rotation = static_cast<float>(-clip * 90.0);
    disc_->scale = {pulse, pulse};
    for (std::size_t i = 0; i < bars_.size(); ++i) {
        // Each bar is 0.9 radians ahead of the one before it, so the movement travels along the
        // row; heights stay between 40 and about 116.
        const double phase = clip * 6.0 + static_cast<double>(i) * 0.9;
        const float height = 40.0F + 70.0F * static_cast<float>(0.5 + 0.5 * std::sin(phase)) * pulse;
        bars_[i]->sprite->size.y = height;
    }
    for (std::size_t i = 0; i < notes_.size(); ++i) {
        // Falling notes, one a lane, each a beat apart, wrapping round the card.
        const double fall = std::fmod(clip / (kBeatSeconds * 4) + static_cast<double>(i) / notes_.size(), 1.0);
        const float x = (static_cast<float>(i) - 2.0F) * 150.0F;
        // Falls from 560 to -560, inside the card's height, and is faintest at both ends, which
        // softens the jump back to the top.
        notes_[i]->position = {x, 560.0F - static_cast<float>(fall) * 1120.0F};
        notes_[i]->alpha = static_cast<float>(0.25 + 0.5 * std::sin(fall * 3.14159));
    }
    // Rounded up for display: at 7.2 s elapsed, 0.8 s are left and the text says 1, so it never
    // counts down to 0.
    const double left = std::max(0.0, kClipSeconds - elapsed_);
    if (failed_) {
        countdown_->label->text = kPlaybackFailed;
    } else if (left > 0) {
        countdown_->label->text = std::string(kCountdownPrefix) +
                                  PersianDigits::of(static_cast<std::int64_t>(std::ceil(left))) + kCountdownSuffix;
    } else {
        countdown_->label->text = kRewardReady;
    }
    const float share = static_cast<float>(std::clamp(clip / kClipSeconds, 0.0, 1.0));
    // The minimum equals the bar's height, which keeps its rounded ends whole when little has
    // played.
    progress_->sprite->size.x = std::max(18.0F, kProgressWidth * share);
    // Positions are centres, so the bar shifts as it grows to keep its left edge at -350. At half
    // the clip it is 350 wide and centred at -175.
    progress_->position.x = -kProgressWidth / 2 + progress_->sprite->size.x / 2;
}

void HouseVideoOverlay::close() {
    if (!playing_) return;
    // The reward is due from the clip's end, so closing during the lingering seconds still counts
    // as watched.
    finish(!failed_ && elapsed_ >= kClipSeconds);
}

void HouseVideoOverlay::finish(bool watchedToEnd) {
    // Taken out of the member first, because the callback may call play again, which stores a new
    // onEnd_.
    OnEnd onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    playing_ = false;
    release();
    node().setActive(false);
    Log::debug("house video closed ", watchedToEnd ? "at its end" : "before its end");
    // Last: the game's sound and input are back when the caller grants its reward or resumes its play.
    if (onEnd) onEnd(watchedToEnd);
}

// The two flags pair each hold and each blocker with one removal, so a second call, as when the
// node is destroyed after a finished video, gives nothing back twice. The source is stopped but
// kept for the next play.
void HouseVideoOverlay::release() {
    previewLoad_.reset();
    if (preview_) preview_->stop();
    if (holding_) engine().mixer().releaseHold();
    if (blocking_) engine().input().removeScreenBlocker();
    holding_ = false;
    blocking_ = false;
}

// The program ends or the kept objects go: the screen must not stay blocked, nor the sound held; nothing is paid.
void HouseVideoOverlay::onDestroy() {
    playing_ = false;
    onEnd_ = nullptr;
    release();
    // Only after release has ended the hold that was given this source's pointer.
    preview_.reset();
}

}  // namespace beatfall
