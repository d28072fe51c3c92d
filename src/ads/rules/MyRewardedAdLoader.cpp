/*
 * Gives each video request a number and lets it be answered at most once. load overwrites the
 * single LoaderState kept in the game context, so a new request replaces the one before it, and
 * the callbacks handed to the service carry the number. Both kinds of answer pass through
 * answerable, which marks the request answered before any of the caller's callbacks run.
 */
#include "ads/rules/MyRewardedAdLoader.h"

#include <memory>

#include "engine/Log.h"
#include "game/GameContext.h"
#include "services/RewardedVideoService.h"

namespace beatfall {
namespace {

struct LoaderState {
    RewardedVideoService* service = nullptr;
    MyRewardedAdLoader::Toast toast;
    // The latest request.
    std::uint64_t request = 0;
    std::string zoneId;
    MyRewardedAdLoader::Callback onFinishSuccessfully;
    MyRewardedAdLoader::Callback onAdClosed;
    MyRewardedAdLoader::Callback onError;
    // Tells a request made without an owner from one whose owner is gone, since an empty weak
    // pointer also reads as expired.
    bool owned = false;
    std::weak_ptr<const int> owner;
    // Starts true, so waiting() is false before the first load.
    bool answered = true;
};

LoaderState& state() { return GameContext::current().state<LoaderState>(); }

// The answer of the latest request, once; null for any other answer (an older request, one already answered) or
// when the game context the request was made in is gone.
LoaderState* answerable(std::uint64_t request) {
    if (!GameContext::installed()) return nullptr;
    LoaderState& loader = state();
    // After a second load the stored number is 2, so an answer carrying 1 gets null and leaves
    // request 2 waiting.
    if (request != loader.request || loader.answered) return nullptr;
    loader.answered = true;
    return &loader;
}

// Calling an empty std::function throws, so callbacks the caller left out are skipped here.
void run(const MyRewardedAdLoader::Callback& callback) {
    if (callback) callback();
}

}  // namespace

void MyRewardedAdLoader::install(RewardedVideoService* service, Toast toast) {
    LoaderState& loader = state();
    loader.service = service;
    loader.toast = std::move(toast);
}

const std::string& MyRewardedAdLoader::zoneId() { return state().zoneId; }

bool MyRewardedAdLoader::waiting() { return !state().answered; }

void MyRewardedAdLoader::load(const std::string& zoneId, Callback onFinishSuccessfully, Callback onAdClosed,
                              Callback onError, const AdRequestOwner* owner) {
    Log::debug("rewarded video requested for placement ", zoneId);
    LoaderState& loader = state();
    const std::uint64_t request = ++loader.request;
    loader.zoneId = zoneId;
    loader.onFinishSuccessfully = std::move(onFinishSuccessfully);
    loader.onAdClosed = std::move(onAdClosed);
    loader.onError = std::move(onError);
    loader.owned = owner != nullptr;
    loader.owner = owner != nullptr ? owner->token() : std::weak_ptr<const int>();
    // Must be cleared before the service is called, because an answer can come back inside request
    // and would be ignored while this is still true.
    loader.answered = false;
    if (loader.service == nullptr) {
        Log::warning("no rewarded videos on this device");
        return onNoVideo(request);
    }
    loader.service->prepare(zoneId);
    loader.service->request(zoneId, RewardedVideoListener{.onClosed =
                                                              [request](const std::string& placementId, bool rewarded) {
                                                                  onRewardedClosed(request, placementId, rewarded);
                                                              },
                                                          .onError = [request] { onNoVideo(request); }});
}

void MyRewardedAdLoader::onNoVideo(std::uint64_t request) {
    LoaderState* loader = answerable(request);
    if (loader == nullptr) return;
    Log::debug("no rewarded video ready for placement ", loader->zoneId);
    // Copied: the callback may make the next request.
    const Callback onError = loader->onError;
    run(onError);
}

void MyRewardedAdLoader::onRewardedClosed(std::uint64_t request, const std::string& placementId, bool rewarded) {
    // Checked before answerable, so a close of another placement does not use up the waiting
    // request. Without a context state() is not touched, and answerable then returns null.
    if (GameContext::installed() && placementId != state().zoneId) {
        Log::debug("close of placement ", placementId, " ignored: the latest request is for ", state().zoneId);
        return;
    }
    LoaderState* loader = answerable(request);
    if (loader == nullptr) {
        Log::debug("close of placement ", placementId, " ignored: its request was answered or replaced");
        return;
    }
    // The request is already marked answered at this point, so waiting() turns false even though
    // no callback runs.
    if (loader->owned && loader->owner.expired()) {
        Log::debug("close of placement ", placementId, " ignored: what asked for the video is gone");
        return;
    }
    // Copied first, because onAdClosed may call load, which overwrites these fields with those of
    // the new request.
    const Callback onAdClosed = loader->onAdClosed;
    const Callback onFinishSuccessfully = loader->onFinishSuccessfully;
    const Toast toast = loader->toast;
    run(onAdClosed);
    if (!rewarded) {
        Log::debug("rewarded video of placement ", placementId, " closed before its end: no reward");
        if (toast) toast(kWatchToTheEndToast);
        return;
    }
    Log::debug("rewarded video of placement ", placementId, " watched to the end");
    run(onFinishSuccessfully);
}

}  // namespace beatfall
