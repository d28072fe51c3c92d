/*
 * Both public fades run the same coroutine, which sets each level that AudioFade yields and waits
 * one step after it.
 */
#include "menumusic/AudioUtils.h"

#include "engine/audio/AudioSource.h"
#include "menumusic/rules/AudioFade.h"

namespace beatfall {
namespace {

Sequence fade(AudioSource* source, AudioFade::Ending ending) {
    if (!source->isPlaying()) co_return;
    AudioFade steps(ending);
    while (const auto level = steps.next()) {
        source->setVolume(*level);
        // The wait follows the last level too, so a stop comes one step after silence was set.
        co_await wait(AudioFade::kStepSeconds);
    }
    if (steps.stopsSource()) source->stop();
}

}  // namespace

Sequence AudioUtils::fadeOutAndNotStopClip(AudioSource& audioSource) {
    return fade(&audioSource, AudioFade::Ending::KeepPlaying);
}

Sequence AudioUtils::fadeOutAndStopPreview(AudioSource& audioSource) {
    return fade(&audioSource, AudioFade::Ending::Stop);
}

}  // namespace beatfall
