#pragma once

#include <string>

namespace beatfall {

// The progress of one screen load. Progress runs from 0 to 0.9 while the screen's resources load in the
// background and stays there while activation is held back; it becomes 1 when the screen replaces the old
// one. Sequences can co_await it (isDone).
class ScreenLoad {
public:
    explicit ScreenLoad(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

    // While false, a fully loaded screen waits at 0.9 instead of replacing the current one.
    bool allowActivation = true;

private:
    friend class ScreenManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace beatfall
