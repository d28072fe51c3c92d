/*
 * Turns a JSON reader's exception into a message: the tag is cut off first, and only a number
 * overflow goes on to have its token looked up in the source text for a line number.
 */
#include "engine/JsonErrorText.h"

#include <algorithm>

namespace beatfall {
namespace {

// The reader's code for a number it cannot hold ("number overflow parsing '1e400'").
constexpr int kNumberOverflow = 406;

std::string withoutTag(std::string_view message) {
    if (message.starts_with("[json.exception.")) {
        if (const std::size_t end = message.find("] "); end != std::string_view::npos) message.remove_prefix(end + 2);
    }
    return std::string(message);
}

// The quoted token of the reader's message, or empty.
std::string_view quotedToken(std::string_view message) {
    const std::size_t open = message.find('\'');
    // Without an opening quote npos is passed on, since open + 1 would wrap to 0 and search from
    // the start.
    const std::size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    if (close == std::string_view::npos) return {};
    return message.substr(open + 1, close - open - 1);
}

}  // namespace

std::string JsonErrorText::of(const nlohmann::json::exception& error, std::string_view text) {
    const std::string message = withoutTag(error.what());
    if (error.id != kNumberOverflow) return message;
    const std::string_view number = quotedToken(message);
    const std::size_t at = number.empty() ? std::string_view::npos : text.find(number);
    if (at == std::string_view::npos) return "a number is too large to be read";
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    return "the number " + std::string(number) + " on line " + std::to_string(line) + " is too large to be read";
}

}  // namespace beatfall
