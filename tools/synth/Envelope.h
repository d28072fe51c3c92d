#pragma once

namespace beatfall {

// The loudness of one note over its life, 0 to 1, by seconds since the note began.
class Envelope {
public:
    // A struck sound: a short linear rise, then an exponential fall with time constant `decay`. It lasts until the
    // fall is inaudible (about -60 dB) and tapers to exactly 0 there, so cutting the note makes no click.
    static Envelope percussive(double attack, double decay);
    // A held sound: a raised-cosine rise over `attack`, full level until `hold` seconds, then a raised-cosine fall
    // over `release`. A hold shorter than the attack falls from the level the rise had reached.
    static Envelope sustained(double attack, double hold, double release);

    double at(double seconds) const;
    double length() const { return length_; }

private:
    enum class Shape { Percussive, Sustained };
    Envelope(Shape shape, double attack, double decay, double hold, double release);

    double percussiveAt(double seconds) const;
    double sustainedAt(double seconds) const;

    Shape shape_;
    double attack_;
    double decay_;
    double hold_;
    double release_;
    double length_;
};

}  // namespace beatfall
