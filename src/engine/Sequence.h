#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Time.h"

namespace beatfall {

// Which point of the frame is resuming sequences: after the components' updates, or after rendering.
enum class FramePhase { Update, EndOfFrame };

// Anything a sequence can wait on by polling once per frame: web requests, background loads, screen loads.
template <typename T>
concept Pollable = requires(const T& operation) {
    { operation.isDone() } -> std::convertible_to<bool>;
};

// A timed sequence: a coroutine that waits in game time, for frames, for a condition or for an operation, and
// is resumed by the frame loop. It is owned by a component (Component::startSequence) and destroyed — which
// cancels it — with that component. Move-only.
class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What the sequence waits for at its current suspension point.
    struct Wait {
        enum class Kind { None, GameTime, NextFrame, EndOfFrame, Condition, Child };
        Kind kind = Kind::None;
        double deadline = 0;
        std::uint64_t frame = 0;
        std::function<bool()> condition;
        Sequence* child = nullptr;
    };

    struct promise_type {
        Wait wait;
        const Time* time = nullptr;
        // Set when a parent awaits this sequence: a failure then goes to the parent instead of the log.
        bool nested = false;
        std::exception_ptr failure;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <typename Awaitable>
        decltype(auto) await_transform(Awaitable&& awaitable) {
            if constexpr (Pollable<std::remove_cvref_t<Awaitable>>) {
                return awaitPollable(std::forward<Awaitable>(awaitable));
            } else {
                return std::forward<Awaitable>(awaitable);
            }
        }

    private:
        template <typename Operation>
        auto awaitPollable(Operation&& operation);
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept;
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Runs the sequence up to its first wait. Called once by the owner when it takes the sequence.
    void begin(const Time& time);
    // Resumes the sequence (or the innermost sequence it waits on) when its wait is over.
    void tick(FramePhase phase);

    // Awaiting another sequence runs it to completion inside this one. If it fails, its exception is rethrown in
    // the parent at the co_await.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() const;

private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    bool waitIsOver(FramePhase phase) const;
    void resume();
    // Destroys the frame before its end: done() is true from then on.
    void end();
    // Logs the exception being handled, thrown by what a sequence waited for.
    static void logWaitFailure();

    Handle handle_;
    // Why a nested sequence ended early, when its frame is already gone (it failed in what it waited for).
    std::exception_ptr failure_;
};

// Awaitables for the waits of a sequence.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> handle) const;
    void await_resume() const noexcept {}
};

struct WaitFrames {
    Sequence::Wait::Kind kind;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> handle) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> handle);
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled by the time scale).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Resumes in the next frame's update.
inline WaitFrames nextFrame() { return WaitFrames{Sequence::Wait::Kind::NextFrame}; }
// Resumes after this frame has been rendered.
inline WaitFrames endOfFrame() { return WaitFrames{Sequence::Wait::Kind::EndOfFrame}; }
// Resumes in the first update in which the condition holds (at once if it already does).
inline WaitUntil until(std::function<bool()> condition) { return WaitUntil{std::move(condition)}; }

template <typename Operation>
auto Sequence::promise_type::awaitPollable(Operation&& operation) {
    // Keep the operation alive while waiting: it is often a temporary handle.
    auto held = std::make_shared<std::remove_cvref_t<Operation>>(std::forward<Operation>(operation));
    return WaitUntil{[held] { return held->isDone(); }};
}

}  // namespace beatfall
