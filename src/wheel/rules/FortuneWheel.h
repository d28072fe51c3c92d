#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace beatfall {

class Random;

// The fortune wheel's rules, apart from its view: twelve sectors each worth hearts or coins, picked with equal
// chance; a 4-second eased spin that ends exactly on the picked sector; the reward counted up and granted once; then
// one more spin for a video, once in the wheel's life, and after that "come back tomorrow". The view calls advance()
// every frame with the frame's duration and mirrors layout(), rotation() and counterText().
class FortuneWheel {
public:
    static constexpr std::array<float, 12> kSectorAngles{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    static constexpr double kSpinSeconds = 4.0;
    static constexpr double kRevealWaitSeconds = 0.1;
    static constexpr double kCountSeconds = 1.0;
    static constexpr double kPauseSeconds = 1.3;
    // Five whole turns before the picked sector.
    static constexpr float kWholeTurnsDegrees = 1800;

    struct Reward {
        bool isHeart = true;
        std::int32_t amount = 0;
        bool operator==(const Reward&) const = default;
    };
    enum class Layout { TurnButton, Spinning, FinalHeart, AdButton, TomarrowText };

    // The reward of a stop angle taken as an integer (-A for a sector A below 360, 0 for 360); any other: 1 heart.
    static Reward rewardOfIntegerAngle(std::int32_t angle);
    // The reward the wheel shows under its pointer at a rotation (degrees, negative turns the wheel forward): the
    // view draws sector A's reward A degrees ahead of the pointer, so a turn of -A brings it under the pointer.
    static Reward rewardUnderPointer(float rotation);
    // One of the twelve sectors, each with chance 1/12.
    static std::size_t pickSector(Random& random);
    // The smootherstep easing of the spin: 0 at the start, 1 at its end, level at both.
    static float easing(float x);
    // The wheel's rotation `elapsed` seconds into a spin from `startAngle` to `finalAngle`.
    static float rotationAt(float startAngle, float finalAngle, double elapsed);

    explicit FortuneWheel(Random& random) : random_(random) {}

    // The spin button: stores the spin time (the next free spin is a day later) and starts a spin. Returns false, and
    // does nothing, unless the spin button is showing: a second request while a spin runs is ignored.
    bool TurnWheel();
    // Moves the spin, the count and the pause on by a frame.
    void advance(double seconds);
    // The wheel is hidden, closed or its screen left: a reward still owed is granted at once (once), and the wheel
    // stands where it would have stopped.
    void finishNow();
    // The video for a second spin was watched to the end: the spin button again. Only while it was offered.
    bool videoWatched();

    Layout layout() const { return layout_; }
    bool isStarted() const { return layout_ == Layout::Spinning; }
    float rotation() const { return rotation_; }
    // "+n" while the reward counts up; "0" before the count starts.
    std::string counterText() const;
    // The reward of the running or last spin.
    std::optional<Reward> reward() const { return reward_; }
    bool isUsedAd() const { return isUsedAd_; }

private:
    void endSpin();
    void grant();

    Random& random_;
    Layout layout_ = Layout::TurnButton;
    float startAngle_ = 0;
    float finalAngle_ = 0;
    float rotation_ = 0;
    double elapsed_ = 0;  // in the running phase: the spin, then the reveal from the spin's end
    std::optional<Reward> reward_;
    bool granted_ = true;
    bool isUsedAd_ = false;
};

}  // namespace beatfall
