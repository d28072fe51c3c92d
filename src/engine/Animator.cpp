/*
 * Keeps a list of named clips and turns the playing one into a set of animated values. Triggers
 * and booleans both end in play(), which restarts the clip from time zero; update() then moves the
 * time on and samples again through apply(). The playing clip is remembered by name and looked up
 * on each update, so the clip list may change in between.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

namespace beatfall {

void Animator::addClip(AnimationClip clip) { clips_.push_back(std::move(clip)); }

bool Animator::hasClip(std::string_view name) const { return find(name) != nullptr; }

const AnimationClip* Animator::find(std::string_view name) const {
    for (const auto& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

AnimationClip& Animator::onlyClip(std::string_view name) {
    auto found =
        std::find_if(clips_.begin(), clips_.end(), [&](const AnimationClip& clip) { return clip.name == name; });
    if (found == clips_.end()) {
        if (clips_.empty()) clips_.emplace_back();
        found = clips_.begin();
        found->name = name;
        found->curves.clear();
        found->loop = false;
    }
    // The kept clip must be in front before the resize destroys the rest. Pointers to clips do not
    // survive this call.
    if (found != clips_.begin()) std::swap(*found, clips_.front());
    clips_.resize(1);
    return clips_.front();
}

void Animator::rewind() {
    bools_.clear();
    current_.clear();
    time_ = 0;
    playing_ = false;
    speed = 1;
    values_ = {};
}

void Animator::play(std::string_view clipName) {
    const AnimationClip* clip = find(clipName);
    // An unknown name leaves the current clip playing untouched.
    if (clip == nullptr) return;
    current_ = clip->name;
    time_ = 0;
    playing_ = true;
    apply(*clip);
}

void Animator::stop() { playing_ = false; }

void Animator::setTrigger(std::string_view name) { play(name); }

void Animator::setBool(std::string_view name, bool value) {
    bools_[std::string(name)] = value;
    // Setting a value the boolean already has still restarts its clip.
    play(value ? std::string(name) : std::string(name) + ":off");
}

bool Animator::getBool(std::string_view name) const {
    auto found = bools_.find(name);
    return found != bools_.end() && found->second;
}

void Animator::update(float deltaSeconds) {
    if (!playing_) return;
    const AnimationClip* clip = find(current_);
    if (clip == nullptr) {
        playing_ = false;
        return;
    }
    time_ += deltaSeconds * speed;
    float length = clip->length();
    if (clip->loop && length > 0) {
        // With a length of 2, a time of 5 wraps to 1.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        // Held at the end so the last sample lands on the final keys. A looped clip of zero length
        // also stops here.
        time_ = length;
        playing_ = false;
    }
    apply(*clip);
}

void Animator::apply(const AnimationClip& clip) {
    // Starting from rest drops whatever an earlier clip drove. When two curves write one property,
    // the later in the list wins.
    values_ = {};
    for (const auto& curve : clip.curves) {
        float value = curve.evaluate(time_);
        switch (curve.property) {
            case AnimatedProperty::Scale:
                values_.scaleX = value;
                values_.scaleY = value;
                break;
            case AnimatedProperty::ScaleX: values_.scaleX = value; break;
            case AnimatedProperty::ScaleY: values_.scaleY = value; break;
            case AnimatedProperty::Alpha: values_.alpha = value; break;
            case AnimatedProperty::OffsetX: values_.offsetX = value; break;
            case AnimatedProperty::OffsetY: values_.offsetY = value; break;
            case AnimatedProperty::Rotation: values_.rotation = value; break;
        }
    }
}

}  // namespace beatfall
