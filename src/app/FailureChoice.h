#pragma once

#include <optional>
#include <string_view>

namespace beatfall {

// What an automatic player does when its play fails: ends the game (the results, or the menu when nothing was
// earned), pays the failure dialog's coins, or watches its video, as far as the dialog offers.
enum class FailureChoice { End, Coins, Video };

// "end", "coins" or "video"; nothing for anything else.
constexpr std::optional<FailureChoice> failureChoiceOf(std::string_view word) {
    if (word == "end") return FailureChoice::End;
    if (word == "coins") return FailureChoice::Coins;
    if (word == "video") return FailureChoice::Video;
    return std::nullopt;
}

}  // namespace beatfall
