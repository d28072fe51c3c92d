#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace beatfall {

// Everything one play depends on, apart from the level itself: how it was played (difficulty, boosters, the random
// state the lanes are drawn from, the player's offset, the audio's length, the frame step) and every press, lift
// and dialog choice on the song clock. The rules play it again to the same result (ReplayJudge); the file form is
// ReplayFile's.
struct Replay {
    enum class EventKind : std::uint8_t { Press = 0, Lift = 1, Choice = 2 };
    // What the player chose in a dialog of the play (the lane field of a Choice event).
    enum class ChoiceKind : std::uint8_t { PlayButton = 0, ResumeWithCoins = 1, ResumeWithVideo = 2, EndGame = 3 };
    struct Event {
        std::int64_t atMicros = 0;  // song clock of the step in force, in microseconds
        EventKind kind = EventKind::Press;
        std::uint8_t lane = 0;  // lane counted from the right (1 = rightmost), or a ChoiceKind
        std::uint16_t step = 1; // the step whose song clock `atMicros` is read on
        bool operator==(const Event&) const = default;
    };
    enum Booster : std::uint8_t { kFastBooster = 1, kShieldBooster = 2, kErrorBooster = 4 };
    using LevelHash = std::array<std::uint8_t, 32>;

    std::int64_t levelId = 0;
    LevelHash levelHash{};  // SHA-256 of the level's deciphered JSON
    std::int32_t difficulty = 2;
    std::uint8_t boosters = 0;
    std::string randomState;  // the game's random generator as the play found it (Random::state)
    // Where the lane palette stood (its passes end in a shuffle drawn from the same generator).
    std::uint8_t paletteIndex = 0;
    std::int32_t offsetMs = 0;
    std::int64_t audioMicros = 0;
    // The frame step the play ran on, in seconds, exactly (a 60th of a second rounded to microseconds would drift a
    // millisecond over a song); 0 for a play on frames of their own lengths.
    double frameSeconds = 0;
    // The play field's width in thousandths of a world unit (its height is the camera's): the lanes' buttons.
    std::int32_t fieldMilliWidth = 5625;
    std::string gameVersion;
    std::vector<Event> events;

    bool operator==(const Replay&) const = default;
};

}  // namespace beatfall
