#pragma once

#include <optional>
#include <vector>

namespace beatfall {

// The volume fade of a song's end or a preview's: from full level down in steps of 1/30 every 1/30 s, about a
// second in all, whatever the source's volume was before. Levels stay in [0, 1]; counted in whole steps so the
// last one is exactly silence.
class AudioFade {
public:
    enum class Ending {
        KeepPlaying,  // the source plays on at the last, near-silent level (its clock keeps running)
        Stop,         // the source is stopped once silent
    };
    static constexpr int kSteps = 30;
    static constexpr double kStepSeconds = 1.0 / kSteps;
    // A fade that keeps playing ends once its level is no longer above this.
    static constexpr double kAudibleFloor = 0.01;

    explicit AudioFade(Ending ending) : ending_(ending) {}

    // The next level to set, after which the fade waits kStepSeconds; empty once the fade is over.
    std::optional<double> next();
    bool stopsSource() const { return ending_ == Ending::Stop; }

    // Every level a whole fade sets, in order.
    static std::vector<double> levels(Ending ending);

private:
    static double levelAfter(int steps);

    Ending ending_;
    int steps_ = 0;
};

}  // namespace beatfall
