#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace beatfall {

// One line of a text chart as its author should write it: the time in seconds (a plain decimal number, not
// negative), a tab and one tag of B, BB, A, AA, S, SS or C, in upper or lower case. Empty pieces between the two
// (two tabs) and blank lines are allowed. The game's reader is more forgiving (it looks only at how a line ends and
// skips what it cannot read), so a slip there would silently lose or change a note; tools tell the author instead.
class TextChartLine {
public:
    // Why the trimmed line is not written so; empty for a good line or a blank one.
    static std::optional<std::string> faultOf(std::string_view line);

private:
    static bool isPlainNumber(std::string_view text);
    static bool isKnownTag(std::string_view tag);
    static std::optional<std::string> timeFault(std::string_view time);
    static std::optional<std::string> tagFault(std::string_view tag);
    static std::optional<std::string> untabbedFault(std::string_view line);
};

}  // namespace beatfall
