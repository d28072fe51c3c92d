#include "synth/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace beatfall {
namespace {

// exp(-7) is about -61 dB: below that a decaying note is not heard under the rest of the song.
constexpr double decayTimeConstants = 7;
constexpr double finalTaper = 0.005;

double cosineRise(double fraction) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(fraction, 0.0, 1.0)); }

}  // namespace

Envelope::Envelope(Shape shape, double attack, double decay, double hold, double release)
    : shape_(shape),
      attack_(std::max(attack, 0.0)),
      decay_(std::max(decay, 0.0)),
      hold_(std::max(hold, 0.0)),
      release_(std::max(release, 0.0)),
      length_(shape == Shape::Percussive ? attack_ + decay_ * decayTimeConstants : hold_ + release_) {}

Envelope Envelope::percussive(double attack, double decay) { return {Shape::Percussive, attack, decay, 0, 0}; }

Envelope Envelope::sustained(double attack, double hold, double release) {
    return {Shape::Sustained, attack, 0, hold, release};
}

double Envelope::at(double seconds) const {
    if (seconds < 0 || seconds >= length_) return 0;
    return shape_ == Shape::Percussive ? percussiveAt(seconds) : sustainedAt(seconds);
}

double Envelope::percussiveAt(double seconds) const {
    if (seconds < attack_) return seconds / attack_;
    const double level = decay_ > 0 ? std::exp(-(seconds - attack_) / decay_) : 0;
    const double untilEnd = length_ - seconds;
    return untilEnd < finalTaper ? level * untilEnd / finalTaper : level;
}

double Envelope::sustainedAt(double seconds) const {
    const double rise = attack_ > 0 ? cosineRise(std::min(seconds, hold_) / attack_) : 1.0;
    if (seconds < hold_) return rise;
    // The fall starts from wherever the rise had got to when the hold ended.
    return rise * (release_ > 0 ? 1 - cosineRise((seconds - hold_) / release_) : 0);
}

}  // namespace beatfall
