#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// Where the results send a new best's replay for an online board (the score server judges it again).
class PlaySubmitter {
public:
    virtual ~PlaySubmitter() = default;
    virtual void submitPlay(std::int64_t levelId, std::string replay) = 0;
};

}  // namespace beatfall
