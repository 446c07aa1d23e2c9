// The window's events as the engine's input and display state.

#include <SDL.h>
#include <filesystem>

#include "frontend/desktop/DisplayFixture.h"
#include "platform/async/FrameWait.h"
#include "platform/async/Task.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace veyra::desktop::testing {
namespace {

using engine::KeyCode;

// Several SDL keys may share one KeyCode: keypad Enter counts as Return and right Ctrl as
// LeftControl. A key without a counterpart gives nullopt, as Caps Lock does.
TEST(KeyCodeFromSdlTest, MapsTheKeysTheGameReads) {
    const std::pair<SDL_Keycode, std::optional<KeyCode>> cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F12, KeyCode::F12},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_RCTRL, KeyCode::LeftControl},
        {SDLK_CAPSLOCK, std::nullopt},
    };
    for (const auto& [sdl, expected] : cases) EXPECT_EQ(KeyCodeFromSdl(sdl), expected) << SDL_GetKeyName(sdl);
}

bool HasGpuRenderNode() {
    std::error_code ec;
    // With the error code passed in, a missing /dev/dri gives an empty range instead of an
    // exception, so a machine without it answers false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

TEST(WindowRendererTest, TheChosenRendererIsLoggedWithItsReasonAndDraws) {
    using Renderer = WindowOptions::Renderer;
    // This test does not use WindowFixture, whose SetUp would do this, so it must get a display
    // itself before a session starts.
    ASSERT_EQ(EnsureDisplay(), "");
    struct Case {
        Renderer choice;
        // Handed to the session as rendererReason and expected back inside the logged line.
        const char* reason;
        const char* logged;
    };
    const Case cases[] = {
        {Renderer::Software, "VEYRA_RENDERER=software",
         "Window: renderer software (SDL's software renderer: VEYRA_RENDERER=software)"},
        // Xvfb has no GPU: its GL is a CPU rasterizer, which costs more than SDL's own for the same pixels.
        {Renderer::Automatic, "",
         HasGpuRenderNode() ? "Window: renderer "
                            : "Window: renderer software (SDL's software renderer: no GPU render node"},
        {Renderer::Accelerated, "VEYRA_RENDERER=accelerated", "(accelerated: VEYRA_RENDERER=accelerated)"},
    };
    for (const Case& c : cases) {
        engine::World world;
        // Must exist before the session starts, since the renderer's line is expected from the
        // start itself.
        engine::LogCapture log;
        NoControls controls;
        WindowOptions options;
        options.width = 320;
        options.height = 180;
        options.hidden = true;
        options.renderer = c.choice;
        options.rendererReason = c.reason;
        options.contentPath =
            std::string(std::getenv("VEYRA_SOURCE_DIR") ? std::getenv("VEYRA_SOURCE_DIR") : ".") + "/content";
        auto session = DesktopSession::Start(world, controls, options);
        // Only the accelerated case may be skipped; the software and automatic choices must give a
        // window on every display, so they fall through to the assertion.
        if (!session && c.choice == Renderer::Accelerated) continue;  // no GL at all on this display
        ASSERT_TRUE(session.ok()) << session.message();
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_TRUE(log.Contains("renderer")) << "one line says which renderer draws";
        world.CreateObject("Canvas").AddComponent<engine::Canvas>();
        world.Tick(1.0 / 60);
        (*session)->window().Redraw();
        EXPECT_NE((*session)->window().Capture(), nullptr) << "the chosen renderer draws and reads back";
    }
}

class DesktopWindowTest : public WindowFixture {
protected:
    // Writes windowID through the key member of the event union. That works for key and mouse
    // button events, which keep the field in the same place, but in a finger event those bytes
    // belong to the touch id, so the finger test pushes its events itself.
    void Push(SDL_Event event) {
        event.key.windowID = SDL_GetWindowID(window().window());
        // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a
        // negative number on error. A failed ASSERT leaves only this helper; the test goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        Push(event);
    }
};

TEST_F(DesktopWindowTest, EscapeIsThePhonesBackKeyAndOtherKeysAreKeyCodes) {
    // Press and release arrive within one frame, and the press must still be counted, once.
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_RETURN);
    window().PollEvents();
    Step();
    EXPECT_EQ(controls.backPresses, 1) << "one press, delivered as the back key";
    // The back key replaces the key code; if both arrived, one press of Escape could act twice.
    EXPECT_FALSE(world().input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(world().input().GetKeyDown(KeyCode::Return));
    Key(SDL_KEYUP, SDLK_RETURN);
    window().PollEvents();
    Step();
    EXPECT_TRUE(world().input().GetKeyUp(KeyCode::Return));
}

TEST_F(DesktopWindowTest, TheMouseWheelIsTheInputsScrollInNotchesUp) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(window().window());
    // SDL reports a turn both as whole notches and as a fraction, so the two are kept equal as for
    // a plain wheel.
    wheel.wheel.y = 1;
    wheel.wheel.preciseY = 1;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way round
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    window().PollEvents();
    Step();
    // The turns of one frame add up, the flipped one counting backwards: 1 − 1 + 2 = 2.
    EXPECT_FLOAT_EQ(world().input().scrollDelta(), 2.0f);
    Step();
    EXPECT_FLOAT_EQ(world().input().scrollDelta(), 0.0f) << "a turn lasts one frame";
}

TEST_F(DesktopWindowTest, TheMouseIsThePointerWithTheOriginAtTheBottom) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 60;
    Push(down);
    window().PollEvents();
    Step();
    EXPECT_TRUE(world().input().GetPointerDown());
    EXPECT_FLOAT_EQ(world().input().pointerPosition().x, 100);
    EXPECT_FLOAT_EQ(world().input().pointerPosition().y, 300) << "360 − 60";
}

TEST_F(DesktopWindowTest, FingersAreTheEnginesTouchesWithTheirPhases) {
    // SDL gives finger positions as fractions of the window, with y counted down from the top; the
    // engine's are pixels from the bottom. For the second finger that is 0.75 × 640 = 480 and (1 −
    // 0.25) × 360 = 270.
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    const auto frame = [&] {
        window().PollEvents();
        Step();
        return world().input().touches();
    };
    finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 777, 0.75f, 0.25f);
    auto touches = frame();
    ASSERT_EQ(touches.size(), 2u) << "two fingers at once";
    EXPECT_EQ(touches[0].fingerId, 0) << "numbered from 0 as the phone does";
    EXPECT_EQ(touches[1].fingerId, 1);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[1].position.x, 480) << "0.75 of 640";
    EXPECT_FLOAT_EQ(touches[1].position.y, 270) << "a quarter down a 360-high window, from the bottom";

    finger(SDL_FINGERMOTION, 777, 0.5f, 0.5f);
    touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    // The first finger sent no event in this frame and must still be listed.
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Stationary);
    EXPECT_EQ(touches[1].phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(touches[1].position.x, 320);

    finger(SDL_FINGERUP, 501, 0.25f, 0.5f);
    touches = frame();
    // A lifted finger stays in the list for one frame, so that the game can see its Ended phase.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Ended);
    touches = frame();
    ASSERT_EQ(touches.size(), 1u) << "a lifted finger is gone the frame after";
    // The finger left over moves to the front of the list but keeps its id 1; ids must not shift
    // while a finger is down.
    EXPECT_EQ(touches[0].fingerId, 1);

    finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f);
    touches = frame();
    ASSERT_EQ(touches.size(), 2u);
    // The list now holds id 1 before id 0, so a touch's place in it says nothing about its id.
    EXPECT_EQ(touches[1].fingerId, 0) << "the free id is used again";
    finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 12345, 0.1f, 0.1f);
    EXPECT_EQ(frame().size(), 2u) << "a finger never seen coming down is ignored";
}

// The delay runs on the world's ticks, not on the clock, so a test can finish it with Tick and no
// real waiting.
engine::Task<> WaitMilliseconds(int ms) { co_await engine::Delay(ms, engine::DelayType::UnscaledDeltaTime); }

// FrameSeconds returns the length of the next frame. It stays at the fixed step while the window
// is active or input waits; once idle, it stretches to the next timed event, up to a quarter of a
// second.
TEST_F(DesktopWindowTest, AnIdleWindowsFrameReachesTheNextTimedThingAndInputCutsItShort) {
    constexpr double kFixed = 1.0 / 60;
    EXPECT_DOUBLE_EQ(window().FrameSeconds(kFixed), kFixed) << "a fresh window is not idle";
    for (int i = 0; i < 40; ++i) Step();  // the picture stays the same
    engine::Task<> soon = WaitMilliseconds(30);
    const double due = world().SecondsUntilNextEvent();
    ASSERT_NEAR(due, 0.03, 1e-9);
    EXPECT_NEAR(window().FrameSeconds(kFixed), due, 1e-3) << "the frame ends where the delay does";
    world().Tick(due);
    EXPECT_TRUE(soon.IsSucceeded());

    // The picture must be still for a while again before the window counts as idle; this time no
    // delay is pending.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_NEAR(window().FrameSeconds(kFixed), 0.25, 1e-3) << "nothing due: the longest sleep, a quarter second";

    // Deliberately not polled: the event has to be still in the queue when FrameSeconds looks.
    Key(SDL_KEYDOWN, SDLK_a);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_DOUBLE_EQ(window().FrameSeconds(kFixed), kFixed) << "input waiting: the next frame comes at once";
    // The bound lies below the quarter-second idle sleep, so sleeping it out would fail here even
    // if the returned length were right.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200)) << "no sleep";
}

TEST_F(DesktopWindowTest, TheGamesResolutionRequestsResizeTheWindow) {
    world().screen().SetResolution(800, 450, false);
    // One poll must bring both the engine's screen and the SDL window to the new size, without a
    // Step.
    window().PollEvents();
    EXPECT_EQ(world().screen().width(), 800);
    EXPECT_EQ(world().screen().height(), 450);
    int w = 0, h = 0;
    SDL_GetWindowSize(window().window(), &w, &h);
    EXPECT_EQ(w, 800);
    const auto frame = DrawFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width(), 800) << "the drawn frame follows the window";
}

// The settings' screen mode goes full screen, then back to a window "at the display's resolution"
// (the size the full screen had): the window the player had before comes back.
TEST_F(DesktopWindowTest, FullScreenThenWindowRestoresTheEarlierSize) {
    int before = 0, beforeH = 0;
    SDL_GetWindowSize(window().window(), &before, &beforeH);
    engine::Screen& screen = world().screen();
    screen.SetFullScreenMode(engine::FullScreenMode::FullScreenWindow);
    window().PollEvents();
    // Read after the poll, while the window is full screen, so this is the size the full screen
    // had.
    const engine::Resolution display = screen.currentResolution();
    screen.SetFullScreenMode(engine::FullScreenMode::Windowed);
    // Both requests are made before the next poll, which sees them together. Taken literally, this
    // one would open a window as large as the display, for example 1920 × 1080 on the Xvfb the
    // tests start, instead of the earlier 640 × 360.
    screen.SetResolution(display.width, display.height, engine::FullScreenMode::Windowed);
    window().PollEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(window().window(), &w, &h);
    EXPECT_EQ(w, before);
    EXPECT_EQ(h, beforeH);
    // SDL's desktop full-screen flag contains this bit, so the check covers both kinds of full
    // screen.
    EXPECT_FALSE(SDL_GetWindowFlags(window().window()) & SDL_WINDOW_FULLSCREEN);
    // Bringing back the earlier size must not stick: a later ordinary request still has to be
    // followed.
    screen.SetResolution(800, 450, false);
    window().PollEvents();
    SDL_GetWindowSize(window().window(), &w, &h);
    EXPECT_EQ(w, 800) << "a window smaller than the display is opened as asked";
}

}  // namespace
}  // namespace veyra::desktop::testing
