#pragma once

#include <stdexcept>
#include <string>

namespace beatfall {

// Why a replay cannot be judged: the file is not one, is damaged or cut short, belongs to another level, or its
// events cannot have come from a play of it. The message says which, for a player or an operator to read.
class ReplayRefusal : public std::runtime_error {
public:
    enum class Reason { NotAReplay, NewerVersion, Truncated, Damaged, OtherLevel, EventsOutOfOrder, BeyondSong, BadField,
                        NotJudged };

    ReplayRefusal(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

}  // namespace beatfall
