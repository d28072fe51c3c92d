#include "engine/Sequence.h"

#include <exception>
#include <stdexcept>

#include "engine/Log.h"

namespace beatfall {

void Sequence::promise_type::unhandled_exception() {
    wait = {};
    // A nested sequence fails its parent, which may catch it; only the outermost one reports it.
    if (nested) {
        failure = std::current_exception();
        return;
    }
    // A failing sequence ends; the frame loop goes on.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::error("sequence stopped by an exception: ", error.what());
    } catch (...) {
        Log::error("sequence stopped by an unknown exception");
    }
}

Sequence::Sequence(Sequence&& other) noexcept
    : handle_(std::exchange(other.handle_, {})), failure_(std::exchange(other.failure_, {})) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
        failure_ = std::exchange(other.failure_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    // Destroying the frame destroys the locals of every suspended level, children included: that is the
    // cancellation.
    if (handle_) handle_.destroy();
}

void Sequence::begin(const Time& time) {
    if (!handle_ || handle_.done()) return;
    handle_.promise().time = &time;
    resume();
}

void Sequence::resume() {
    handle_.promise().wait = {};
    handle_.resume();
}

bool Sequence::waitIsOver(FramePhase phase) const {
    const auto& promise = handle_.promise();
    const Wait& current = promise.wait;
    switch (current.kind) {
        case Wait::Kind::None: return phase == FramePhase::Update;
        case Wait::Kind::GameTime: return phase == FramePhase::Update && promise.time->reached(current.deadline);
        case Wait::Kind::NextFrame:
            return phase == FramePhase::Update && promise.time->frameCount() > current.frame;
        case Wait::Kind::EndOfFrame: return phase == FramePhase::EndOfFrame;
        case Wait::Kind::Condition: return phase == FramePhase::Update && current.condition();
        case Wait::Kind::Child: return false;
    }
    return false;
}

void Sequence::tick(FramePhase phase) {
    if (done()) return;
    Wait& current = handle_.promise().wait;
    if (current.kind == Wait::Kind::Child) {
        Sequence* child = current.child;
        child->tick(phase);
        if (!child->done()) return;
        resume();
        return;
    }
    bool over = false;
    try {
        over = waitIsOver(phase);
    } catch (...) {
        // A condition (or an awaited operation) that throws ends the sequence, as a throw inside it does.
        if (handle_.promise().nested) {
            // The parent rethrows it when it resumes, in this same tick.
            failure_ = std::current_exception();
        } else {
            logWaitFailure();
        }
        end();
        return;
    }
    if (over) resume();
}

void Sequence::logWaitFailure() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::error("sequence stopped by an exception in what it waited for: ", error.what());
    } catch (...) {
        Log::error("sequence stopped by an unknown exception in what it waited for");
    }
}

void Sequence::end() {
    handle_.destroy();
    handle_ = {};
}

bool Sequence::await_suspend(std::coroutine_handle<promise_type> parent) {
    // Start the child at once; the parent only suspends if the child has to wait.
    if (handle_) handle_.promise().nested = true;
    begin(*parent.promise().time);
    if (done()) return false;
    parent.promise().wait = Wait{Wait::Kind::Child, 0, 0, {}, this};
    return true;
}

void Sequence::await_resume() const {
    if (failure_) std::rethrow_exception(failure_);
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
}

void WaitSeconds::await_suspend(std::coroutine_handle<Sequence::promise_type> handle) const {
    auto& promise = handle.promise();
    promise.wait = Sequence::Wait{Sequence::Wait::Kind::GameTime, promise.time->gameTime() + seconds, 0, {}, nullptr};
}

void WaitFrames::await_suspend(std::coroutine_handle<Sequence::promise_type> handle) const {
    auto& promise = handle.promise();
    promise.wait = Sequence::Wait{kind, 0, promise.time->frameCount(), {}, nullptr};
}

void WaitUntil::await_suspend(std::coroutine_handle<Sequence::promise_type> handle) {
    handle.promise().wait = Sequence::Wait{Sequence::Wait::Kind::Condition, 0, 0, std::move(condition), nullptr};
}

}  // namespace beatfall
