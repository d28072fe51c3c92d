#pragma once

#include <cstdint>
#include <string>

namespace beatfall {

// The failure dialog: what it says and when it shows. The session decides that a play has failed and at what
// price it may resume; the dialog only shows it.
class FailureFlow {
public:
    virtual ~FailureFlow() = default;

    // The failure dialog's message, written at every step start.
    virtual void setFailureText(const std::string& text) = 0;
    // The play has failed and is halted: show the failure dialog (its buttons after `delay` seconds) with the
    // resume price, the dialogs layer and the heart dialog.
    virtual void showFailure(float delay, std::int32_t resumePrice) = 0;
};

}  // namespace beatfall
