#pragma once

#include <memory>

namespace beatfall {

// What a rewarded-video request belongs to: a screen, a dialog or a list row holds one, and when it goes, its
// requests grant nothing (their callbacks would reach views that no longer exist).
class AdRequestOwner {
public:
    std::weak_ptr<const int> token() const { return alive_; }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace beatfall
