#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationClip.h"

namespace beatfall {

// The animated part of a node's look.
struct AnimatedValues {
    float scaleX = 1;
    float scaleY = 1;
    float alpha = 1;
    float offsetX = 0;
    float offsetY = 0;
    float rotation = 0;
};

// Plays key-frame clips on its node. Scripts drive it with named triggers and booleans: a trigger plays the
// clip of that name once; a boolean plays the clip "<name>" when set true and "<name>:off" when set false
// (when such clips exist). A playing looped clip keeps going until another one starts or the animator stops.
class Animator {
public:
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;
    // Drops every other clip and returns the one of this name (added empty when missing) to be rebuilt in place:
    // a script that replaces its clip on every beat reuses the storage instead of allocating a new clip.
    AnimationClip& onlyClip(std::string_view name);
    // Back to the playback state of a new animator (nothing playing, values at rest, speed 1, no booleans); the
    // clips stay.
    void rewind();

    void play(std::string_view clipName);
    void stop();
    void setTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // speed 0 freezes the clip where it is.
    float speed = 1;
    void update(float deltaSeconds);

    const AnimatedValues& values() const { return values_; }
    const std::string& currentClip() const { return current_; }
    bool isPlaying() const { return playing_; }
    float clipTime() const { return time_; }

private:
    const AnimationClip* find(std::string_view name) const;
    void apply(const AnimationClip& clip);

    std::vector<AnimationClip> clips_;
    std::map<std::string, bool, std::less<>> bools_;
    std::string current_;
    float time_ = 0;
    bool playing_ = false;
    AnimatedValues values_;
};

}  // namespace beatfall
