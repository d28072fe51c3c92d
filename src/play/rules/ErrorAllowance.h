#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace beatfall {

class ConfigData;

// Errors made and errors allowed in one play. The allowance grows at every step start by an amount of the remote
// configuration, read at each change so that a configuration fetched mid-run counts from the next change on.
// Exactly one error beyond the allowance fails the play.
class ErrorAllowance {
public:
    // Which configured amount a change of allowance uses.
    enum class Level : std::int32_t { One = 0, Tow = 1, Three = 2, Four = 3, Booster = 4 };

    // The five amounts of one configuration, by level.
    struct Amounts {
        std::array<std::int32_t, 5> byLevel{};
        static Amounts of(const ConfigData& config);
        // Those of a configuration's JSON text as the content server serves it; throws when it does not read.
        static Amounts ofConfigurationText(std::string_view text);
        // The amounts of a configuration that was never fetched.
        static Amounts defaults();
        // 0 for a value outside the five.
        std::int32_t of(Level level) const;
    };

    // The configured amount of a level; 0 for a value outside the five.
    static std::int32_t amountOf(Level level);
    // Fixed amounts instead of the stored configuration's: the rules judging a replay away from the game (a score
    // server, a benchmark) are given the configuration they judge by.
    void useAmounts(const Amounts& amounts) { fixed_ = amounts; }
    // The amount a step's start adds: One for step 1, Tow and Three for steps 2 and 3, Four after.
    static Level levelOfStep(std::int32_t step);

    void increase();
    void increaseNegetiveLimit(Level level);
    void decreaseNegetiveLimit(Level level);
    // Moves the allowance by `count` (either sign), kept within 32 bits.
    void addToLimit(std::int64_t count);
    // Back to 0 errors and the step-1 allowance (an assignment), after a resume.
    void resetNegetiveCount();
    bool isOneErrorOverLimit() const {
        return static_cast<std::int64_t>(numOfNegetives_) == static_cast<std::int64_t>(numOfNegetivesLimited_) + 1;
    }

    std::int32_t numOfNegetives() const { return numOfNegetives_; }
    std::int32_t numOfNegetivesLimited() const { return numOfNegetivesLimited_; }

private:
    std::int32_t numOfNegetives_ = 0;
    std::int32_t numOfNegetivesLimited_ = 0;
    std::optional<Amounts> fixed_;

    std::int32_t amountIn(Level level) const { return fixed_ ? fixed_->of(level) : amountOf(level); }
};

}  // namespace beatfall
