/*
 * Computes the song's voices sample by sample and mixes them into the caller's buffer. A struck
 * voice multiplies oscillators or noise by percussive envelopes and runs for as long as its
 * longest envelope lasts; the held tone and the pad read wavetables with phases counted in cycles.
 * Nothing carries over from one call to the next except two constant tables, so each call starts
 * its oscillators afresh. Randomness is seeded from the start frame, which keeps the output
 * repeatable.
 */
#include "synth/Instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "synth/Envelope.h"
#include "synth/Wavetable.h"

namespace beatfall {
namespace {

constexpr double twoPi = 2 * std::numbers::pi;
constexpr double strikeAttack = 0.001;

// A sine whose phase advances by rotation, exact enough over a few seconds and far cheaper than std::sin.
class Phasor {
public:
    // Each step turns the point (cos, sin) by a fixed angle, about 0.063 radians for 440 Hz at
    // 44100 frames a second. It starts at (1, 0), so the first sine read is 0 and the wave begins
    // without a jump.
    Phasor(double frequency, double rate)
        : stepCos_(std::cos(twoPi * frequency / rate)), stepSin_(std::sin(twoPi * frequency / rate)) {}
    double sine() const { return sin_; }
    void advance() {
        // The new cosine waits in a local because the sine's update still needs the old one.
        const double nextCos = cos_ * stepCos_ - sin_ * stepSin_;
        sin_ = sin_ * stepCos_ + cos_ * stepSin_;
        cos_ = nextCos;
    }

private:
    double stepCos_;
    double stepSin_;
    double cos_ = 1;
    double sin_ = 0;
};

// Deterministic noise (xorshift32), so the same chart always gives the same bytes.
class Noise {
public:
    // A state of 0 would stay 0 under the shifts and give a constant, so another seed replaces it.
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295, which this maps to a value just above -1 up to
        // exactly 1.
        return static_cast<double>(state_) / 4294967295.0 * 2 - 1;
    }

private:
    std::uint32_t state_;
};

void addScaled(StereoBuffer& out, std::size_t frame, double value, Instruments::Pan pan) {
    out.add(frame, static_cast<float>(value * pan.left), static_cast<float>(value * pan.right));
}

const Wavetable& heldToneTable() {
    // Built on the first call and shared by every later tone.
    static const Wavetable table({1, 0.45, 0.25, 0.12, 0.06, 0.03});
    return table;
}

const Wavetable& padTable() {
    static const Wavetable table({1, 0.3, 0.12, 0.05});
    return table;
}

}  // namespace

Instruments::Pan Instruments::Pan::at(float position) {
    // Maps -1 to 1 onto a quarter circle. The centre gives 45 degrees and about 0.707 on each
    // side, so the squares of the two gains add up to 1 at every position.
    const double angle = (std::clamp(static_cast<double>(position), -1.0, 1.0) + 1) * std::numbers::pi / 4;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Sums six harmonics that each fade at their own rate, shapes the sum with one envelope and adds
// the pick noise. With a decay of 0.25 s the envelope, and so the note, lasts 1.751 s.
void Instruments::pluck(StereoBuffer& out, std::size_t frame, double frequency, float gain, float pan) {
    const double rate = out.sampleRate();
    const Envelope body = Envelope::percussive(strikeAttack, 0.25);
    const Pan place = Pan::at(pan);
    constexpr int harmonics = 6;
    std::array<Phasor, harmonics> partials{Phasor(frequency, rate),     Phasor(frequency * 2, rate),
                                           Phasor(frequency * 3, rate), Phasor(frequency * 4, rate),
                                           Phasor(frequency * 5, rate), Phasor(frequency * 6, rate)};
    std::array<double, harmonics> level{};
    std::array<double, harmonics> fall{};
    for (int k = 0; k < harmonics; ++k) {
        const double number = k + 1;
        // Harmonics above the Nyquist limit would fold back as off-key tones.
        level[k] = number * frequency < rate * 0.45 ? 1 / std::pow(number, 1.2) : 0;
        // A factor applied once a frame, which adds up to exp(-4k) over a second. The fundamental
        // has k = 0 and fades with the body envelope alone, while the second harmonic also drops
        // to about 2% in that second.
        fall[k] = std::exp(-4.0 * k / rate);
    }
    // The pick's scrape: a millisecond of noise that marks the exact moment of the strike.
    const Envelope pick = Envelope::percussive(strikeAttack / 5, 0.0015);
    // Strikes at different frames get different noise, yet a strike at a given frame always gets
    // the same. The unsigned multiplication may wrap, which is well defined.
    Noise noise(static_cast<std::uint32_t>(frame) * 2246822519u + 1);
    const std::size_t frames = out.framesIn(body.length());
    for (std::size_t n = 0; n < frames; ++n) {
        const double seconds = static_cast<double>(n) / rate;
        double value = 0;
        for (int k = 0; k < harmonics; ++k) {
            value += level[k] * partials[k].sine();
            partials[k].advance();
            level[k] *= fall[k];
        }
        const double scrape = seconds < pick.length() ? 0.35 * noise.next() * pick.at(seconds) : 0;
        // The six levels add up to about 2.15 at the strike, so halving them keeps the peak near
        // `gain`.
        addScaled(out, frame + n, (value * body.at(seconds) + scrape) * gain * 0.5, place);
    }
}

void Instruments::kick(StereoBuffer& out, std::size_t frame, float gain) {
    const double rate = out.sampleRate();
    const Envelope body = Envelope::percussive(strikeAttack, 0.11);
    const Pan centre = Pan::at(0);
    const std::size_t frames = out.framesIn(body.length());
    double phase = 0;
    for (std::size_t n = 0; n < frames; ++n) {
        const double seconds = static_cast<double>(n) / rate;
        // The pitch starts at 158 Hz, is near 88 Hz after 35 ms and settles towards 48 Hz.
        const double frequency = 48 + 110 * std::exp(-seconds / 0.035);
        addScaled(out, frame + n, std::sin(twoPi * phase) * body.at(seconds) * gain, centre);
        // Phase is accumulated in cycles because the frequency changes; multiplying the current
        // frequency by the elapsed time would bend the pitch wrongly.
        phase += frequency / rate;
    }
}

void Instruments::woodblock(StereoBuffer& out, std::size_t frame, double frequency, float gain) {
    const double rate = out.sampleRate();
    const Envelope body = Envelope::percussive(strikeAttack / 2, 0.03);
    const Envelope overtone = Envelope::percussive(strikeAttack / 2, 0.012);
    const Envelope burst = Envelope::percussive(strikeAttack / 4, 0.002);
    // The body envelope is the longest of the three and sets the length of the loop; the other two
    // return 0 once they have run out.
    const Pan centre = Pan::at(0);
    Phasor low(frequency, rate);
    // The ratio is not a whole number, so the ear hears a knock on wood and not a harmonic of the
    // lower tone.
    Phasor high(frequency * 2.76, rate);
    Noise noise(static_cast<std::uint32_t>(frame) * 2654435761u);
    double smoothed = 0;
    const std::size_t frames = out.framesIn(body.length());
    for (std::size_t n = 0; n < frames; ++n) {
        const double seconds = static_cast<double>(n) / rate;
        // A one-pole high-pass keeps only the snap of the noise.
        const double raw = noise.next();
        // `smoothed` follows the slow part of the noise, and subtracting it leaves the fast part.
        const double snap = raw - smoothed;
        smoothed += 0.3 * (raw - smoothed);
        const double value =
            low.sine() * body.at(seconds) + 0.5 * high.sine() * overtone.at(seconds) + 0.4 * snap * burst.at(seconds);
        addScaled(out, frame + n, value * gain, centre);
        low.advance();
        high.advance();
    }
}

void Instruments::heldTone(StereoBuffer& out, std::size_t startFrame, std::size_t endFrame, double frequency,
                           float gain, float pan) {
    // The frame counts are unsigned, so a reversed range would wrap to an enormous hold; an empty
    // one has nothing to play.
    if (endFrame <= startFrame) return;
    const double rate = out.sampleRate();
    const double hold = static_cast<double>(endFrame - startFrame) / rate;
    // The release comes after `endFrame`: a hold of one second sounds for 1.18 s.
    const Envelope shape = Envelope::sustained(0.04, hold, 0.18);
    const Pan place = Pan::at(pan);
    const Wavetable& table = heldToneTable();
    // One phase for both speakers: a detune between them would beat, and cancel, on a phone's single speaker.
    double phase = 0;
    const std::size_t frames = out.framesIn(shape.length());
    for (std::size_t n = 0; n < frames; ++n) {
        const double seconds = static_cast<double>(n) / rate;
        // Vibrato grows in over the first half second, as a singer's or a bowed string's does.
        const double depth = 0.004 * std::min(seconds / 0.5, 1.0);
        // Five cycles a second, at full depth 0.4% either way, or about 1.8 Hz around 440 Hz.
        const double wobble = 1 + depth * std::sin(twoPi * 5 * seconds);
        addScaled(out, startFrame + n, table.at(phase) * shape.at(seconds) * gain, place);
        phase += frequency * wobble / rate;
    }
}

void Instruments::pad(StereoBuffer& out, const PadSection& section, float gain) {
    const double rate = out.sampleRate();
    const Wavetable& table = padTable();
    const std::array<int, 4> notes{section.chord.bass, section.chord.tones[0], section.chord.tones[1],
                                   section.chord.tones[2]};
    // The bass is weighted above the chord tones, which get a little quieter from the first to the
    // last.
    const std::array<double, 4> weights{1.0, 0.55, 0.5, 0.45};
    // Each note is one steady oscillator in both speakers plus a quieter detuned pair, one a little sharp on the
    // left and one a little flat on the right: width in stereo, a gentle chorus but never a cancellation in mono.
    constexpr double detune = 0.0025;
    constexpr double chorus = 0.3;
    std::array<double, 4> step{};
    std::array<double, 4> phase{};
    // Scattered starting phases, in cycles, keep the detuned oscillators from all lining up with
    // the steady ones at the first frame.
    std::array<double, 4> sharpPhase{0.25, 0.5, 0.75, 0.125};
    std::array<double, 4> flatPhase{0.6, 0.1, 0.35, 0.85};
    for (std::size_t i = 0; i < notes.size(); ++i) step[i] = Harmony::frequencyOf(notes[i]) / rate;
    // The fade-out lies beyond `end`, and the loop also stops at the end of the buffer, so a
    // section may reach past it.
    const std::size_t last = section.end + section.fadeOutFrames;
    for (std::size_t frame = section.first; frame < last && frame < out.frameCount(); ++frame) {
        const std::size_t since = frame - section.first;
        double fade = 1;
        // The two fades are quarter waves of sine and cosine, both about 0.707 halfway, so their
        // squares add up to 1. A fade of zero frames never enters its branch, which avoids
        // dividing by zero.
        if (since < section.fadeInFrames) {
            fade =
                std::sin(std::numbers::pi / 2 * static_cast<double>(since) / static_cast<double>(section.fadeInFrames));
        } else if (frame >= section.end) {
            fade = std::cos(std::numbers::pi / 2 * static_cast<double>(frame - section.end) /
                            static_cast<double>(section.fadeOutFrames));
        }
        // Time counts from the start of the buffer and not of the section, so the swells continue
        // smoothly from one chord to the next.
        const double seconds = static_cast<double>(frame) / rate;
        double left = 0;
        double right = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            // Each note swells on its own slow cycle, so the chord breathes instead of droning.
            const double swell =
                weights[i] * (1 + 0.15 * std::sin(twoPi * (0.11 + 0.03 * static_cast<double>(i)) * seconds +
                                                  static_cast<double>(i)));
            const double steady = table.at(phase[i]);
            left += swell * (steady + chorus * table.at(sharpPhase[i]));
            right += swell * (steady + chorus * table.at(flatPhase[i]));
            phase[i] += step[i];
            // A 440 Hz note gets companions at 441.1 Hz on the left and 438.9 Hz on the right.
            sharpPhase[i] += step[i] * (1 + detune);
            flatPhase[i] += step[i] * (1 - detune);
        }
        const double level = fade * gain;
        out.add(frame, static_cast<float>(left * level), static_cast<float>(right * level));
    }
}

}  // namespace beatfall
