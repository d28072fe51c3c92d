// The hold an overlay puts on the game's sound while it plays its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace beatfall {
namespace {

TEST(MixerHoldTest, HoldPausesTheOthersAndReleasePlaysOnlyThoseTheGameLeftAlone) {
    Mixer mixer;
    auto clip = std::make_shared<AudioClip>("silence", 2, 1000, std::vector<float>(2 * 10'000, 0.0F));
    AudioSource song(mixer), jingle(mixer), video(mixer), stopped(mixer);
    for (AudioSource* source : {&song, &jingle, &video, &stopped}) {
        source->setClip(clip);
        source->play();
    }
    mixer.advance(1.0);
    mixer.holdAllExcept(&video);
    EXPECT_TRUE(mixer.holding());
    EXPECT_FALSE(song.isPlaying());
    EXPECT_TRUE(video.isPlaying());
    mixer.advance(2.0);
    EXPECT_DOUBLE_EQ(song.time(), 1.0) << "a held source keeps its place";
    stopped.stop();  // the game's own decision during the hold
    jingle.play();   // so is this: it plays under the overlay and stays the game's

    mixer.releaseHold();
    EXPECT_FALSE(mixer.holding());
    EXPECT_TRUE(song.isPlaying());
    EXPECT_TRUE(jingle.isPlaying());
    EXPECT_FALSE(stopped.isPlaying());
    EXPECT_TRUE(video.isPlaying());
}

}  // namespace
}  // namespace beatfall
