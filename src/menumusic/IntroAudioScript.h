#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/audio/AudioLoad.h"
#include "engine/audio/AudioSource.h"
#include "menumusic/rules/MusicChannel.h"

namespace beatfall {

class Scene;

// The menu music player: one for the whole run, on one channel that plays either a menu theme or a winning
// jingle. It is made with the start-up screen and kept across screens; a copy a later screen brings removes
// itself. Every screen that plays audio of its own stops it first. Clips are decoded in the background and the
// load is checked once a frame; what to play, and whether a finished load still counts, is the MusicChannel's.
class IntroAudioScript : public Component {
public:
    // The live player, or null.
    static IntroAudioScript* Instance();
    // Makes a player on its own node under the scene's world (the start-up screen's, as a rule).
    static IntroAudioScript& createIn(Scene& scene);

    void start() override;
    void onDestroy() override;

    // Starts a random menu theme unless the channel plays or is loading already.
    void PlayMusic();
    // Stops the channel at once and cancels a pending load.
    void StopMusic();
    // A winning jingle; over a theme that still plays, the theme stops and no jingle plays.
    void PlayWinning1();
    void PlayWinning2();

    // Null until the player has started, and in a copy that removed itself.
    AudioSource* audioSource() const { return _audioSource.get(); }
    const MusicChannel& channel() const { return channel_; }

private:
    void playWinning(int which);
    void startLoad(const MusicChannel::Load& load);
    Sequence playWhenLoaded(std::uint64_t generation);
    bool isLive() const { return _audioSource != nullptr; }

    std::unique_ptr<AudioSource> _audioSource;
    std::unique_ptr<AudioLoad> pendingLoad_;
    MusicChannel channel_;
};

}  // namespace beatfall
