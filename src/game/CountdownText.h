#pragma once

#include <string>

namespace beatfall {

// A wait as the menu's buttons show it: "hh:mm:ss" while more than an hour remains, else "mm:ss", each part of
// whole seconds with at least two digits. A negative wait reads as "00:00".
class CountdownText {
public:
    static std::string of(double seconds);
};

}  // namespace beatfall
