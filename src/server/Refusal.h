#pragma once

#include <stdexcept>
#include <string>

namespace beatfall {

// Why the server turned a request down: a short code the API names (docs/SCORES_API.md), the HTTP status that
// carries it and a sentence for whoever reads the log or the game's notice.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}
    int status() const { return status_; }
    const std::string& code() const { return code_; }

private:
    int status_;
    std::string code_;
};

}  // namespace beatfall
