#pragma once

#include <string_view>

#include "level/rules/ChartLines.h"

namespace beatfall {

// Where each moment of a level's JSON form is written: the line of every number of its ten moment lists and of its
// "endTime", so refusals of a JSON chart point at lines as those of a text chart do. Works on text MusicItem::fromJson took.
class JsonChartLines {
public:
    static ChartLines of(std::string_view json);
};

}  // namespace beatfall
