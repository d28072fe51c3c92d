#pragma once

namespace beatfall {

// One second-order filter section (direct form I), with the RBJ cookbook's designs the mastering and its measures
// use. Each channel runs its own copy: the section keeps the last two inputs and outputs.
class Biquad {
public:
    // A high-pass at `frequency` with quality `q` (0.7071 for Butterworth's single section).
    static Biquad highPass(double frequency, double q, int sampleRate);
    // A shelf raising everything above `frequency` by `gainDb`, slope 1 (the steepest without a bump at the corner).
    static Biquad highShelf(double frequency, double gainDb, int sampleRate);

    double filter(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}

    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace beatfall
