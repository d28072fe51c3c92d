#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace beatfall::testing {

// Measures a song the way a listener's ear would judge it: where sounds start, how loud a stretch is, how strong a
// pitch is. Works on interleaved stereo at a known rate; moments are milliseconds of the song.
class SignalProbe {
public:
    SignalProbe(std::span<const float> interleavedStereo, int sampleRate) : rate_(sampleRate) {
        mono_.reserve(interleavedStereo.size() / 2);
        for (std::size_t i = 0; i + 1 < interleavedStereo.size(); i += 2) {
            mono_.push_back(0.5 * (interleavedStereo[i] + interleavedStereo[i + 1]));
        }
        // The onset energy is that of the first difference: it favours the bright strike of a note over the pad and
        // over the ringing low notes that came before.
        strike_.assign(mono_.size() + 1, 0);
        for (std::size_t n = 1; n < mono_.size(); ++n) {
            const double step = mono_[n] - mono_[n - 1];
            strike_[n + 1] = strike_[n] + step * step;
        }
    }

    std::size_t frames() const { return mono_.size(); }
    double seconds() const { return static_cast<double>(mono_.size()) / rate_; }

    // Mean squared sample over [from, to) ms.
    double loudness(double fromMs, double toMs) const {
        const auto [first, last] = span(fromMs, toMs);
        if (last <= first) return 0;
        double sum = 0;
        for (std::size_t n = first; n < last; ++n) sum += mono_[n] * mono_[n];
        return sum / static_cast<double>(last - first);
    }

    double peak(double fromMs, double toMs) const {
        const auto [first, last] = span(fromMs, toMs);
        double loudest = 0;
        for (std::size_t n = first; n < last; ++n) loudest = std::max(loudest, std::abs(mono_[n]));
        return loudest;
    }

    // Mean strike energy over [from, to) ms.
    double strikeEnergy(double fromMs, double toMs) const {
        const auto [first, last] = span(fromMs, toMs);
        if (last <= first) return 0;
        return (strike_[last] - strike_[first]) / static_cast<double>(last - first);
    }

    // Where a sound starts near `expectedMs`, searched over 20 ms either side in 0.25 ms slices: the first slice
    // whose strike energy reaches `fraction` of the highest there. Measured against the peak rather than the quiet
    // before it, so the faint pre-echo that MP3 spreads ahead of a strike does not count as its start. Empty when
    // the peak is not `sharpness` times the strike energy of the stretch 40 to 15 ms before: nothing starts there.
    std::optional<double> onsetNear(double expectedMs, double sharpness = 20, double fraction = 0.25) const {
        constexpr double slice = 0.25;
        const double from = expectedMs - 20;
        const double to = expectedMs + 20;
        double highest = 0;
        for (double at = from; at < to; at += slice) highest = std::max(highest, strikeEnergy(at, at + slice));
        const double before = strikeEnergy(expectedMs - 40, expectedMs - 15);
        if (highest <= 0 || highest < sharpness * before) return std::nullopt;
        for (double at = from; at < to; at += slice) {
            if (strikeEnergy(at, at + slice) >= highest * fraction) return at;
        }
        return std::nullopt;
    }

    // How sharply sound rises at a moment: the strike energy of the 15 ms after it over that of the 20 ms before, in
    // decibels. Steady sound (held notes, cymbals ringing, reverb) reads near 0 dB; a note starting reads high.
    double riseAt(double moment) const {
        const double after = strikeEnergy(moment, moment + 15);
        const double before = strikeEnergy(moment - 22, moment - 2);
        return 10 * std::log10((after + 1e-12) / (before + 1e-12));
    }

    // Loudness of each pitch class (0 = C) over [from, to) ms: the fundamentals and octaves of every key from C2.
    std::array<double, 12> chroma(double fromMs, double toMs) const {
        std::array<double, 12> bins{};
        for (int key = 36; key < 96; ++key) {
            bins[static_cast<std::size_t>(key % 12)] += strengthOf(440.0 * std::pow(2.0, (key - 69) / 12.0), fromMs, toMs);
        }
        return bins;
    }

    // Amplitude of one frequency over [from, to) ms (Goertzel), normalised so a full-scale sine reads 1.
    double strengthOf(double frequency, double fromMs, double toMs) const {
        const auto [first, last] = span(fromMs, toMs);
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate_);
        double previous = 0;
        double beforePrevious = 0;
        for (std::size_t n = first; n < last; ++n) {
            const double current = mono_[n] + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        const double power =
            previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
        return 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(std::max<std::size_t>(last - first, 1));
    }

    // Rising zero crossings per second over [from, to) ms: a rough pitch of whatever dominates there.
    double crossingRate(double fromMs, double toMs) const {
        const auto [first, last] = span(fromMs, toMs);
        int crossings = 0;
        for (std::size_t n = first + 1; n < last; ++n) {
            if (mono_[n - 1] < 0 && mono_[n] >= 0) ++crossings;
        }
        return crossings / ((toMs - fromMs) / 1000);
    }

    // The shift (in frames, within ±maxLag) at which `other` best lines up with this signal over [from, to) ms:
    // 0 when `other` is a copy that is neither delayed nor advanced.
    long lagOf(const SignalProbe& other, double fromMs, double toMs, long maxLag) const {
        const auto [first, last] = span(fromMs, toMs);
        long bestLag = 0;
        double best = -1;
        for (long lag = -maxLag; lag <= maxLag; ++lag) {
            double sum = 0;
            for (auto n = static_cast<long>(first); n < static_cast<long>(last); ++n) {
                const long shifted = n + lag;
                if (shifted >= 0 && shifted < static_cast<long>(other.mono_.size()))
                    sum += mono_[n] * other.mono_[shifted];
            }
            if (sum > best) {
                best = sum;
                bestLag = lag;
            }
        }
        return bestLag;
    }

private:
    std::pair<std::size_t, std::size_t> span(double fromMs, double toMs) const {
        const auto frameAt = [&](double ms) {
            return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(ms, 0.0) * rate_ / 1000), 0, mono_.size());
        };
        return {frameAt(fromMs), frameAt(toMs)};
    }

    int rate_;
    std::vector<double> mono_;
    std::vector<double> strike_;
};

}  // namespace beatfall::testing
