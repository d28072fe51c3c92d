#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace beatfall::testing {

// The spectrum of a stretch of signal, for judging a resampler: a 7-term Blackman-Harris window (its side lobes lie
// far below the −120 dB we look for, its main lobe is 7 bins either side) and a power-of-two FFT. Levels are in dB
// relative to a full-scale sine (amplitude 1).
class Spectrum {
public:
    // Analyses the first `size` samples of `signal` (a power of two; the signal must be at least that long).
    Spectrum(std::span<const float> signal, int rate, std::size_t size = 65536) : rate_(rate), bins_(size) {
        const auto n = static_cast<double>(size);
        double windowSum = 0;
        double windowPower = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const double w = window(static_cast<double>(i) / n);
            windowSum += w;
            windowPower += w * w;
            bins_[i] = w * static_cast<double>(signal[i]);
        }
        transform(bins_);
        bins_.resize(size / 2);
        peakScale_ = 2 / windowSum;
        powerScale_ = 4 / (n * windowPower);
    }

    double binHz() const { return static_cast<double>(rate_) / static_cast<double>(2 * bins_.size()); }

    // The amplitude of the sine near `hz` in dB, from the energy of its whole main lobe, so that a tone between two
    // bins reads the same as one on a bin.
    double toneDb(double hz) const {
        double energy = 0;
        const auto [first, last] = lobe(hz);
        for (std::size_t k = first; k <= last; ++k) energy += std::norm(bins_[k]);
        return 10 * std::log10(energy * powerScale_ + 1e-300);
    }

    // The loudest bin outside the main lobes of the given tones, in dB: everything there is spurious.
    double loudestOutsideDb(std::span<const double> tonesHz) const {
        std::vector<bool> excluded(bins_.size(), false);
        for (double hz : tonesHz) {
            if (hz <= 0 || hz >= rate_ / 2.0) continue;
            const auto [first, last] = lobe(hz);
            std::fill(excluded.begin() + static_cast<std::ptrdiff_t>(first),
                      excluded.begin() + static_cast<std::ptrdiff_t>(last) + 1, true);
        }
        // The lowest bins hold the window's own spread of any DC offset, not a tone.
        const std::size_t firstBin = kLobeBins + 1;
        double loudest = 0;
        for (std::size_t k = firstBin; k < bins_.size(); ++k) {
            if (!excluded[k]) loudest = std::max(loudest, std::abs(bins_[k]));
        }
        return 20 * std::log10(loudest * peakScale_ + 1e-300);
    }

private:
    static constexpr std::size_t kLobeBins = 12;  // the main lobe (7 bins) with room for the tone between bins

    static double window(double x) {
        static constexpr double kTerms[] = {0.27105140069342, -0.43329793923448, 0.21812299954311, -0.06592544638803,
                                            0.01081174209837, -0.00077658482522, 0.00001388721735};
        double w = 0;
        for (std::size_t k = 0; k < std::size(kTerms); ++k) w += kTerms[k] * std::cos(2 * std::numbers::pi * k * x);
        return w;
    }

    std::pair<std::size_t, std::size_t> lobe(double hz) const {
        const auto centre = static_cast<std::ptrdiff_t>(std::lround(hz / binHz()));
        const auto last = static_cast<std::ptrdiff_t>(bins_.size()) - 1;
        const auto first = std::clamp<std::ptrdiff_t>(centre - static_cast<std::ptrdiff_t>(kLobeBins), 0, last);
        return {static_cast<std::size_t>(first),
                static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(centre + kLobeBins, 0, last))};
    }

    // In-place iterative radix-2 FFT.
    static void transform(std::vector<std::complex<double>>& data) {
        const std::size_t n = data.size();
        for (std::size_t i = 1, j = 0; i < n; ++i) {
            std::size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(data[i], data[j]);
        }
        std::vector<std::complex<double>> twiddles(n / 2);
        for (std::size_t k = 0; k < n / 2; ++k) {
            twiddles[k] = std::polar(1.0, -2 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n));
        }
        for (std::size_t length = 2; length <= n; length <<= 1) {
            const std::size_t stride = n / length;
            for (std::size_t start = 0; start < n; start += length) {
                for (std::size_t k = 0; k < length / 2; ++k) {
                    const std::complex<double> odd = data[start + k + length / 2] * twiddles[k * stride];
                    data[start + k + length / 2] = data[start + k] - odd;
                    data[start + k] += odd;
                }
            }
        }
    }

    int rate_;
    std::vector<std::complex<double>> bins_;
    double peakScale_ = 1;
    double powerScale_ = 1;
};

}  // namespace beatfall::testing
