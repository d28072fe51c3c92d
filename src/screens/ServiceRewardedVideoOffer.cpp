/*
 * Turns one video request into at most one of three callbacks: finished, closed without reward, or
 * error. Both listener functions share a single Answer, so whichever is called first uses it up.
 * With no service the error callback runs at once, before load returns.
 */
#include "screens/ServiceRewardedVideoOffer.h"

#include "engine/Log.h"
#include "services/RewardedVideoService.h"

namespace beatfall {
namespace {

// One request's answer: taken once, and only while its owner lives.
struct Answer {
    std::weak_ptr<bool> owner;
    bool answered = false;

    // The answer is marked as used before the owner is checked, so a late first answer also counts
    // as taken.
    bool take() {
        if (answered) return false;
        answered = true;
        return !owner.expired();
    }
};

}  // namespace

void ServiceRewardedVideoOffer::load(const std::string& placement, std::function<void()> onFinishSuccessfully,
                                     std::function<void()> onAdClosed, std::function<void()> onError) {
    if (service_ == nullptr) {
        Log::warning("no rewarded videos in this run: the video for ", placement, " is not available");
        if (onError) onError();
        return;
    }
    // The copy of alive_ is weak, so a pending request doesn't keep it alive.
    auto answer = std::make_shared<Answer>(Answer{alive_});
    RewardedVideoListener listener;
    listener.onClosed = [answer, onFinishSuccessfully, onAdClosed](const std::string&, bool rewarded) {
        if (!answer->take()) return;
        if (rewarded) {
            if (onFinishSuccessfully) onFinishSuccessfully();
        } else if (onAdClosed) {
            onAdClosed();
        }
    };
    listener.onError = [answer, onError] {
        if (answer->take() && onError) onError();
    };
    service_->request(placement, std::move(listener));
}

}  // namespace beatfall
