#pragma once

#include <string>

namespace beatfall {

// What the score service answers one request with, before HTTP carries it.
struct ServiceAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

}  // namespace beatfall
