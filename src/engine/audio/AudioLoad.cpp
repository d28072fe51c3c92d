/*
 * Runs an MP3 decode on a thread of its own and hands the result over through an Outcome that
 * thread and owner share under its mutex. Both constructors count the load in with begin() before
 * the thread starts, and finish() counts it out, cancelled or failed decodes included.
 * waitForAll() sleeps on that process-wide count.
 */
#include "engine/audio/AudioLoad.h"

namespace beatfall {

AudioLoad::AudioLoad(std::filesystem::path file, Kind kind) : outcome_(std::make_shared<Outcome>()) {
    // Before the thread exists, so that a waitForAll() right after construction cannot find a
    // count of zero and miss this load.
    begin();
    worker_ = std::jthread([outcome = outcome_, file = std::move(file), kind](std::stop_token cancel) {
        finish(*outcome, kind == Kind::Whole ? AudioClip::decodeMp3File(file, cancel)
                                             : AudioClip::streamMp3File(file, cancel, kind == Kind::Checked));
    });
}

AudioLoad::AudioLoad(std::vector<unsigned char> bytes, std::string name) : outcome_(std::make_shared<Outcome>()) {
    begin();
    worker_ = std::jthread(
        [outcome = outcome_, bytes = std::move(bytes), name = std::move(name)](std::stop_token cancel) mutable {
            finish(*outcome, AudioClip::decodeMp3(bytes, std::move(name), cancel));
        });
}

// The jthread asks the decoder to stop and joins it.
AudioLoad::~AudioLoad() = default;

AudioLoad::InFlight& AudioLoad::inFlight() {
    static InFlight loads;
    return loads;
}

void AudioLoad::begin() {
    std::lock_guard lock(inFlight().mutex);
    ++inFlight().count;
}

void AudioLoad::finish(Outcome& outcome, AudioDecodeResult result) {
    {
        // The result is stored before the count falls: once waitForAll() returns, isDone() is true
        // for the loads it waited on.
        std::lock_guard lock(outcome.mutex);
        outcome.result = std::move(result);
        outcome.done = true;
    }
    std::lock_guard lock(inFlight().mutex);
    --inFlight().count;
    inFlight().settled.notify_all();
}

void AudioLoad::waitForAll() {
    std::unique_lock lock(inFlight().mutex);
    inFlight().settled.wait(lock, [] { return inFlight().count == 0; });
}

bool AudioLoad::isDone() const {
    std::lock_guard lock(outcome_->mutex);
    return outcome_->done;
}

std::shared_ptr<const AudioClip> AudioLoad::clip() const {
    std::lock_guard lock(outcome_->mutex);
    return outcome_->result.clip;
}

std::string AudioLoad::error() const {
    std::lock_guard lock(outcome_->mutex);
    return outcome_->result.error;
}

}  // namespace beatfall
