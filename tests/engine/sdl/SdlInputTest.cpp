#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/KeyPointBindings.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlKeyboardFingers.h"
#include "engine/sdl/SdlVideo.h"
#include "support/LogCapture.h"

namespace beatfall {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

const std::vector<Vec2> kFourPoints{{100, 900}, {200, 900}, {300, 900}, {400, 900}};

// Bindings named as a screen names them; their world points are not read, the screen points are given.
std::vector<KeyPointBinding> bindingsFor(const std::vector<const char*>& keys) {
    std::vector<KeyPointBinding> bindings;
    for (const char* key : keys) bindings.push_back({key, {}});
    return bindings;
}

// Events go in, then a frame begins, as in the backend's loop.
class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() : events_(input_, keys_) {
        events_.setScreen({2, 2}, {1080, 1920});  // a high-DPI window: two pixels a point
    }

    const std::vector<Touch>& frame(const std::vector<SDL_Event>& events) {
        for (const SDL_Event& event : events) events_.handle(event);
        input_.beginFrame();
        return input_.touches();
    }

    Input input_;
    SdlKeyboardFingers keys_;
    SdlInput events_;
};

TEST_F(SdlInputTest, MouseIsFingerZeroInRendererPixels) {
    auto touches = frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)});
    ASSERT_EQ(touches.size(), 1U);
    EXPECT_EQ(touches[0].id, SdlInput::kMouseFingerId);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].position, (Vec2{20, 40}));

    touches = frame({mouseMotion(30, 40)});
    ASSERT_EQ(touches.size(), 1U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[0].position, (Vec2{60, 80}));

    touches = frame({mouseButton(SDL_MOUSEBUTTONUP, 30, 40)});
    ASSERT_EQ(touches.size(), 1U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    // Moving without a button held, the right button, and the mouse events a touch screen makes up: no touch.
    EXPECT_TRUE(frame({mouseMotion(50, 50), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),
                       mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)})
                    .empty());
}

TEST_F(SdlInputTest, TouchScreenFingersGetTheirOwnIdsAndReuseFreedOnes) {
    const SDL_FingerID first = 0x7fffffff12345LL;
    const SDL_FingerID second = 3;
    auto touches = frame({finger(SDL_FINGERDOWN, first, 0.5F, 0.25F), finger(SDL_FINGERDOWN, second, 0.1F, 0.9F)});
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0].id, SdlInput::kFirstTouchId);
    EXPECT_EQ(touches[1].id, SdlInput::kFirstTouchId + 1);
    EXPECT_EQ(touches[0].position, (Vec2{540, 480}));
    EXPECT_NEAR(touches[1].position.y, 1728, 0.01);

    touches = frame({finger(SDL_FINGERUP, first, 0.5F, 0.25F), finger(SDL_FINGERMOTION, second, 0.2F, 0.9F)});
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);

    // A new finger takes the lowest free id, which never is the mouse's or a bound key's.
    touches = frame({finger(SDL_FINGERDOWN, 99, 0.5F, 0.5F)});
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[1].id, SdlInput::kFirstTouchId);
    EXPECT_EQ(touches[1].phase, TouchPhase::Began);
}

TEST_F(SdlInputTest, BackKeysPressBackOnceAndOtherKeysAskTheBackend) {
    for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_AC_BACK}) {
        frame({key(SDL_KEYDOWN, back)});
        EXPECT_TRUE(input_.backPressed()) << SDL_GetScancodeName(back);
        frame({key(SDL_KEYDOWN, back, true)});
        EXPECT_FALSE(input_.backPressed()) << "a held key repeating is not another press";
    }
    EXPECT_EQ(events_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_F11)), SdlInput::Request::ToggleFullscreen);
    EXPECT_EQ(events_.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlInput::Request::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(events_.handle(quit), SdlInput::Request::Quit);
}

// Keys no binding takes reach the game by name, Shift marked, for the focus ring and rebinding; a held arrow walks
// on, a held Enter or letter does not press again.
TEST_F(SdlInputTest, OtherKeysReachTheGameByName) {
    SDL_Event shiftTab = key(SDL_KEYDOWN, SDL_SCANCODE_TAB);
    shiftTab.key.keysym.mod = KMOD_LSHIFT;
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true),
           key(SDL_KEYDOWN, SDL_SCANCODE_DOWN), key(SDL_KEYDOWN, SDL_SCANCODE_DOWN, true), shiftTab,
           key(SDL_KEYDOWN, SDL_SCANCODE_Q), key(SDL_KEYDOWN, SDL_SCANCODE_Q, true), key(SDL_KEYUP, SDL_SCANCODE_Q)});
    EXPECT_EQ(input_.keysPressed(), (std::vector<std::string>{"Return", "Down", "Down", "Shift+Tab", "Q"}));
    frame({});
    EXPECT_TRUE(input_.keysPressed().empty()) << "a press lasts one frame";
}

TEST(WindowFitTest, TheFirstWindowFitsTheDisplayItOpensOn) {
    struct Case {
        WindowSize requested;
        WindowSize usable;
        WindowSize opened;
    };
    const Case cases[] = {
        {{540, 960}, {1728, 880}, {495, 880}},    // a laptop: as tall as it can be, 9:16
        {{540, 960}, {3456, 1944}, {540, 960}},                        // fits: as asked
        {{540, 960}, {500, 2000}, {500, 888}},                         // a narrow display: width decides
        {{540, 960}, {0, 0}, {540, 960}},                              // no display size known
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.usable.width << "x" << entry.usable.height);
        EXPECT_EQ(fitWindowToDisplay(entry.requested, entry.usable), entry.opened);
    }
}

TEST(WindowFitTest, AnAskedSizeOpensAsAskedWhereTheDefaultKeepsAMargin) {
    struct Case {
        WindowSize requested;
        bool asked;
        WindowSize opened;
    };
    const WindowSize desktop{1920, 1172};  // a 1920x1200 display less its panel
    const Case cases[] = {
        {{1920, 1080}, true, {1920, 1080}},   // fits the usable area: as asked
        {{1920, 1080}, false, {1728, 972}},   // the default size keeps a tenth free
        {{1920, 1200}, true, {1875, 1172}},   // taller than the usable area: fitted to it, shape kept
        {{540, 960}, false, {540, 960}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(::testing::Message() << entry.requested.width << "x" << entry.requested.height << " asked "
                                          << entry.asked);
        EXPECT_EQ(firstWindowSize(entry.requested, desktop, entry.asked), entry.opened);
    }
}

TEST_F(SdlInputTest, BoundKeysHoldFingersOnTheirPoints) {
    keys_.setBindings(bindingsFor({"D", "F", "J", "K"}), kFourPoints, input_);
    auto touches = frame({key(SDL_KEYDOWN, SDL_SCANCODE_D), key(SDL_KEYDOWN, SDL_SCANCODE_K)});
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0].id, SdlKeyboardFingers::kFirstFingerId);
    EXPECT_EQ(touches[0].position, kFourPoints[0]);
    EXPECT_EQ(touches[1].id, SdlKeyboardFingers::kFirstFingerId + 3);
    EXPECT_EQ(touches[1].position, kFourPoints[3]);

    // Repeats of a held key do nothing; the release lifts it.
    touches = frame({key(SDL_KEYDOWN, SDL_SCANCODE_D, true), key(SDL_KEYUP, SDL_SCANCODE_D)});
    ASSERT_EQ(touches.size(), 2U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[1].phase, TouchPhase::Stationary);

    // Losing the keyboard lifts what is held; S is not bound.
    touches = frame({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), key(SDL_KEYDOWN, SDL_SCANCODE_S)});
    ASSERT_EQ(touches.size(), 1U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(frame({}).empty());
}

TEST_F(SdlInputTest, NewBindingsLiftTheFingersHeldOnTheOldOnes) {
    keys_.setBindings(bindingsFor({"D", "F", "J", "K"}), kFourPoints, input_);
    frame({key(SDL_KEYDOWN, SDL_SCANCODE_F)});
    keys_.setBindings({}, {}, input_);
    auto touches = frame({key(SDL_KEYUP, SDL_SCANCODE_F), key(SDL_KEYDOWN, SDL_SCANCODE_D)});
    ASSERT_EQ(touches.size(), 1U);
    EXPECT_EQ(touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(touches[0].position, kFourPoints[1]);
    EXPECT_TRUE(frame({}).empty()) << "unbound keys press nothing";
}

// Every way of pressing carries the moment it happened to the touch it makes: the press's for Began, the lift's for
// Ended; a touch that only stays is at the frame's instant.
TEST_F(SdlInputTest, PressesAndLiftsCarryTheirMoments) {
    keys_.setBindings(bindingsFor({"D", "F", "J", "K"}), kFourPoints, input_);
    events_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_J), 10.004);
    events_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), 10.006);
    events_.handle(finger(SDL_FINGERDOWN, 7, 0.5F, 0.5F), 10.009);
    input_.beginFrame(10.010);
    ASSERT_EQ(input_.touches().size(), 3U);
    EXPECT_DOUBLE_EQ(input_.touches()[0].time, 10.004);
    EXPECT_DOUBLE_EQ(input_.touches()[1].time, 10.006);
    EXPECT_DOUBLE_EQ(input_.touches()[2].time, 10.009);

    events_.handle(key(SDL_KEYUP, SDL_SCANCODE_J), 10.020);
    events_.handle(mouseButton(SDL_MOUSEBUTTONUP, 5, 5), 10.021);
    input_.beginFrame(10.026);
    ASSERT_EQ(input_.touches().size(), 3U);
    EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Ended);
    EXPECT_DOUBLE_EQ(input_.touches()[0].time, 10.020);
    EXPECT_DOUBLE_EQ(input_.touches()[1].time, 10.021);
    EXPECT_EQ(input_.touches()[2].phase, TouchPhase::Stationary);
    EXPECT_DOUBLE_EQ(input_.touches()[2].time, 10.026);

    // Keys passed on by name carry theirs too; one reported without a moment is at the frame's instant.
    events_.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), 10.031);
    input_.pressKey("Return");
    input_.beginFrame(10.040);
    ASSERT_EQ(input_.keysPressed(), (std::vector<std::string>{"Space", "Return"}));
    EXPECT_EQ(input_.keyTimes(), (std::vector<double>{10.031, 10.040}));
    input_.beginFrame(10.050);
    EXPECT_TRUE(input_.keyTimes().empty());
}

struct EventInstantCase {
    std::uint32_t eventTicks;
    std::uint32_t ticksAtPoll;
    double expected;
};

// The timestamp counts whole milliseconds: an event stamped in the millisecond of the poll (or, by a racing clock,
// after it) is taken at the poll, an older one that many milliseconds before it, across the ticks' wrap too.
TEST(SdlEventInstant, IsTheTimestampTakenBackFromThePollOrThePollItself) {
    const EventInstantCase cases[] = {
        {1000, 1000, 50.0}, {1001, 1000, 50.0}, {988, 1000, 50.0 - 0.012}, {0xFFFFFFFEU, 3, 50.0 - 0.005}};
    for (const EventInstantCase& c : cases) {
        SCOPED_TRACE(c.eventTicks);
        EXPECT_NEAR(SdlInput::eventInstant(c.eventTicks, c.ticksAtPoll, 50.0), c.expected, 1e-12);
    }
}

TEST(SdlKeyboardFingersTest, KeysAreFoundByNameAndUnknownOrRepeatedOnesAreSkipped) {
    testing::LogCapture log;
    SdlKeyboardFingers keys;
    Input input;
    keys.setBindings(bindingsFor({"q", "Nokey", ";", "Q", "7"}), {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}, input);
    ASSERT_EQ(keys.bindings().size(), 3U);
    EXPECT_EQ(keys.bindingOf(SDL_SCANCODE_Q), 0);
    EXPECT_EQ(keys.bindings()[0].screenPosition, (Vec2{1, 1})) << "a key bound twice keeps its first point";
    EXPECT_EQ(keys.bindingOf(SDL_SCANCODE_SEMICOLON), 1);
    EXPECT_EQ(keys.bindings()[2].screenPosition, (Vec2{5, 5}));
    EXPECT_EQ(keys.bindingOf(SDL_SCANCODE_7), 2);
    EXPECT_EQ(keys.bindingOf(SDL_SCANCODE_W), -1);
    EXPECT_TRUE(log.contains("Nokey"));
}

}  // namespace
}  // namespace beatfall
