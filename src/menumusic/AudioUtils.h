#pragma once

#include "engine/Sequence.h"

namespace beatfall {

class AudioSource;

// The volume fades of a song's end and of a song preview, as timed sequences. The caller owns both the sequence
// and the source (the same component, as a rule), so the source outlives every step of the fade.
class AudioUtils {
public:
    // Fades a playing source to near silence over about a second and leaves it playing; a source that is not
    // playing is left as it is.
    static Sequence fadeOutAndNotStopClip(AudioSource& audioSource);
    // The same fade down to silence, then the source is stopped.
    static Sequence fadeOutAndStopPreview(AudioSource& audioSource);
};

}  // namespace beatfall
