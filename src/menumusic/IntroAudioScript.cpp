#include "menumusic/IntroAudioScript.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/runtime/Engine.h"
#include "game/GameContext.h"

namespace beatfall {
namespace {

// The class-wide `Instance` lives in the game context, so each engine (and each test) has its own.
struct LivePlayer {
    IntroAudioScript* player = nullptr;
};

}  // namespace

IntroAudioScript* IntroAudioScript::Instance() {
    if (!GameContext::installed()) return nullptr;
    return GameContext::current().state<LivePlayer>().player;
}

IntroAudioScript& IntroAudioScript::createIn(Scene& scene) {
    return scene.world().addChild("IntroAudio").addComponent<IntroAudioScript>();
}

void IntroAudioScript::start() {
    LivePlayer& live = GameContext::current().state<LivePlayer>();
    if (live.player != nullptr && live.player != this) {
        node().destroy();
        return;
    }
    live.player = this;
    _audioSource = engine().mixer().createSource();
    _audioSource->setGroup(SoundGroup::Music);
    engine().screens().keepAcrossScreens(node());
}

void IntroAudioScript::onDestroy() {
    // The game context may already be gone when the engine ends its kept objects last.
    if (GameContext::installed()) {
        LivePlayer& live = GameContext::current().state<LivePlayer>();
        if (live.player == this) live.player = nullptr;
    }
    pendingLoad_.reset();
    _audioSource.reset();
}

void IntroAudioScript::PlayMusic() {
    if (!isLive()) return;
    if (const auto load = channel_.requestIntro(_audioSource->isPlaying(), engine().random())) startLoad(*load);
}

void IntroAudioScript::StopMusic() {
    if (!isLive()) return;
    _audioSource->stop();
    channel_.stop();
    // Letting go of the load cancels its decode.
    pendingLoad_.reset();
}

void IntroAudioScript::PlayWinning1() { playWinning(1); }

void IntroAudioScript::PlayWinning2() { playWinning(2); }

void IntroAudioScript::playWinning(int which) {
    if (!isLive()) return;
    const MusicChannel::JingleDecision decision = channel_.requestJingle(_audioSource->isPlaying(), which);
    if (decision.stopSource) {
        _audioSource->stop();
        pendingLoad_.reset();
    }
    if (decision.load) startLoad(*decision.load);
}

void IntroAudioScript::startLoad(const MusicChannel::Load& load) {
    const auto file = engine().resources().find(load.resource);
    if (!file) {
        Log::warning("the menu music ", load.resource,
                     " is not among the built-in resources; the channel stays silent");
        channel_.finishLoad(load.generation, false);
        return;
    }
    pendingLoad_ = std::make_unique<AudioLoad>(*file, AudioLoad::Kind::Streamed);
    // The player runs the sequence itself, so a load outlives the screen that asked for it.
    startSequence(playWhenLoaded(load.generation));
}

Sequence IntroAudioScript::playWhenLoaded(std::uint64_t generation) {
    co_await until([this, generation] {
        return !channel_.isPending(generation) || (pendingLoad_ != nullptr && pendingLoad_->isDone());
    });
    // Stopped, or replaced by a later request: that one owns the channel now.
    if (!channel_.isPending(generation) || pendingLoad_ == nullptr) co_return;
    const std::shared_ptr<const AudioClip> clip = pendingLoad_->clip();
    const std::string error = pendingLoad_->error();
    pendingLoad_.reset();
    const bool play = channel_.finishLoad(generation, clip != nullptr);
    if (!clip) Log::warning("the menu music could not be decoded: ", error);
    if (!play) co_return;
    _audioSource->setClip(clip);
    _audioSource->setVolume(1.0);
    _audioSource->play();
}

}  // namespace beatfall
