/*
 * Runs lists of ad-loading steps, where the answer to one native load starts the step after it.
 * goOn takes the next step off a chain and hands it to a loader, whose callbacks call goOn again,
 * so control travels through the service's answers instead of a loop. The slots, the placements
 * and the main-page load in progress sit in one State, which the callbacks hold only weakly. Only
 * the main-page step has a timeout, counted in update.
 */
#include "ads/rules/AdLoadChains.h"

#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "services/NativeAdService.h"
#include "services/RewardedVideoService.h"

namespace beatfall {

struct AdLoadChains::State : std::enable_shared_from_this<State> {
    // Shared by the callbacks of the step in progress, so the position survives between answers
    // and no one else has to keep the chain.
    struct Chain {
        std::vector<Step> steps;
        std::size_t next = 0;
    };
    // The main-page load in progress: its number, the seconds waited so far and the chain to
    // continue when it ends.
    struct PendingMainPage {
        std::uint64_t load = 0;
        double waited = 0;
        std::shared_ptr<Chain> chain;
    };

    State(NativeAdService& natives, RewardedVideoService* rewarded, AdPlacements placements)
        : natives(natives), rewarded(rewarded), placements(std::move(placements)) {}

    // Held by reference and by plain pointer, so both services must outlive this object.
    NativeAdService& natives;
    RewardedVideoService* rewarded;
    AdPlacements placements;
    std::optional<NativeAd> mainPage;
    std::optional<NativeAd> category;
    std::optional<NativeAd> afterGame;
    std::vector<NativeAd> musicList;
    Notification mainPageLoaded;
    std::optional<PendingMainPage> pendingMainPage;
    std::uint64_t lastLoad = 0;

    // The position moves on before the step runs, so an answer that arrives inside the load call
    // already finds the next step. In the app-open chain, next goes from 0 to 1 as MainPage
    // starts, and its answer then takes step 1, CategoryPage. A null or used-up chain ends here
    // quietly.
    void goOn(const std::shared_ptr<Chain>& chain) {
        if (!chain || chain->next >= chain->steps.size()) return;
        const Step step = chain->steps[chain->next++];
        switch (step) {
            case Step::MainPage: loadMainPage(chain); break;
            case Step::CategoryPage: loadInto(placements.categoryPageNativePlacement, &category, chain); break;
            case Step::AfterLevel: loadInto(placements.afterLevelNativePlacement, &afterGame, chain); break;
            case Step::MusicList: loadMusicList(chain); break;
            // Preparing videos has no answer to wait for, so the chain goes on at once.
            case Step::Rewarded:
                prepareVideos();
                goOn(chain);
                break;
        }
    }

    // One native load: on an answer the ad goes into its slot (or is appended, for the music list) and the chain
    // goes on; an error is logged and the chain goes on as well. `chain` may be null (a side-by-side music load).
    void loadInto(const std::string& placement, std::optional<NativeAd>* slot, std::shared_ptr<Chain> chain) {
        Log::debug("ads: loading a native ad for ", placement);
        // Weak, so a callback kept by the service does not keep the State alive. The slot pointer
        // points into the State and is written only after a successful lock.
        std::weak_ptr<State> self = weak_from_this();
        natives.load(
            placement,
            [self, slot, chain](const NativeAd& ad) {
                const std::shared_ptr<State> state = self.lock();
                if (!state) return;
                if (slot != nullptr) {
                    *slot = ad;
                } else {
                    state->musicList.push_back(ad);
                }
                state->goOn(chain);
            },
            [self, placement, chain](const std::string& reason) {
                const std::shared_ptr<State> state = self.lock();
                if (!state) return;
                Log::warning("ads: no native ad for ", placement, ": ", reason);
                state->goOn(chain);
            });
    }

    void loadMainPage(const std::shared_ptr<Chain>& chain) {
        // A main-page load is running: this chain stops here.
        if (pendingMainPage) return;
        // Each load gets its own number, so a late answer can be told from that of a newer load.
        const std::uint64_t load = ++lastLoad;
        // Set before the service is called: an answer given during the call would otherwise not
        // count as current and would be dropped.
        pendingMainPage = PendingMainPage{load, 0, chain};
        const std::string& placement = placements.mainPageNativePlacement;
        Log::debug("ads: loading a native ad for ", placement);
        std::weak_ptr<State> self = weak_from_this();
        natives.load(
            placement,
            [self, load](const NativeAd& ad) {
                const std::shared_ptr<State> state = self.lock();
                if (!state || !state->isCurrentMainPage(load)) return;
                state->mainPage = ad;
                // Listeners hear of the ad while the flag still says a load runs; then the chain goes on.
                state->mainPageLoaded.notify();
                state->endMainPage();
            },
            [self, load, placement](const std::string& reason) {
                const std::shared_ptr<State> state = self.lock();
                if (!state || !state->isCurrentMainPage(load)) return;
                Log::warning("ads: no native ad for ", placement, ": ", reason);
                state->endMainPage();
            });
    }

    // If load 1 timed out and load 2 is now pending, an answer to 1 fails the comparison and
    // changes nothing. A second answer to a load that has already ended is dropped the same way.
    bool isCurrentMainPage(std::uint64_t load) const {
        if (pendingMainPage && pendingMainPage->load == load) return true;
        Log::debug("ads: a main-page ad answered after it was given up; it is dropped");
        return false;
    }

    // Needs a pending load. The chain is taken out and the pending entry cleared before goOn,
    // because the next step may itself be a main-page load, which would stop at the pending check.
    void endMainPage() {
        const std::shared_ptr<Chain> chain = pendingMainPage->chain;
        pendingMainPage.reset();
        goOn(chain);
    }

    void loadMusicList(const std::shared_ptr<Chain>& chain) {
        musicList.clear();
        const auto& placements7 = placements.musicListNativePlacements;
        // With seven placements, indexes 0 to 5 load without a chain and the last one carries it.
        // The chain therefore goes on when the last load ends, even if some of the others have not
        // answered yet.
        for (std::size_t i = 0; i + 1 < placements7.size(); ++i) loadInto(placements7[i], nullptr, nullptr);
        loadInto(placements7.back(), nullptr, chain);
    }

    void prepareVideos() {
        if (rewarded == nullptr) return;
        for (const std::string& placement : placements.rewardedInOrder()) rewarded->prepare(placement);
    }
};

AdLoadChains::AdLoadChains(NativeAdService& natives, RewardedVideoService* rewarded, AdPlacements placements)
    : state_(std::make_shared<State>(natives, rewarded, std::move(placements))) {}

AdLoadChains::~AdLoadChains() = default;

void AdLoadChains::run(std::vector<Step> steps) {
    // The chain starts at step 0 and lives on in the callbacks that hold it. Each call makes its
    // own, so two runs never share a position.
    state_->goOn(std::make_shared<State::Chain>(State::Chain{std::move(steps), 0}));
}

void AdLoadChains::update(double seconds) {
    auto& pending = state_->pendingMainPage;
    if (!pending) return;
    pending->waited += seconds;
    // Reaching the limit exactly is enough: 29.5 s waited plus an update of 0.5 s gives 30 and
    // ends the load. The slot keeps its earlier ad, if it had one.
    if (pending->waited < kMainPageTimeoutSeconds) return;
    Log::warning("ads: the main-page ad did not answer in ", kMainPageTimeoutSeconds, " s; the chain goes on");
    state_->endMainPage();
}

const std::optional<NativeAd>& AdLoadChains::mainPageNativeAd() const { return state_->mainPage; }
const std::optional<NativeAd>& AdLoadChains::nativeInCategory() const { return state_->category; }
const std::optional<NativeAd>& AdLoadChains::nativeAfterGame() const { return state_->afterGame; }
const std::vector<NativeAd>& AdLoadChains::musicItemNativeBannerAds() const { return state_->musicList; }
Notification& AdLoadChains::mainPageNativeAd_onLoadComplete() { return state_->mainPageLoaded; }
bool AdLoadChains::isLoadingMainPageNativeAd() const { return state_->pendingMainPage.has_value(); }

}  // namespace beatfall
