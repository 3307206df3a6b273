#include "SmallGame.h"
#include "app/Menu.h"
#include "app/ScriptedInput.h"
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class KeyInput : public testing::Test, protected SmallGame {
protected:
    WindowInput input{{&game, &camera}};

    void key(int k, int action) { input.keyEvent(nullptr, k, action, 0); }
};

TEST_F(KeyInput, TogglesActOnReleaseOnly)
{
    struct Toggle {
        int key;
        bool (*state)(const Game&);
    };
    const Toggle toggles[] = {
        {GLFW_KEY_F3, [](const Game& g) { return g.view().fogActive; }},
        {GLFW_KEY_F4, [](const Game& g) { return g.view().showHud; }},
        {GLFW_KEY_F8, [](const Game& g) { return g.view().cullingEnabled; }},
        {GLFW_KEY_F9, [](const Game& g) { return g.view().physicsDebugDraw; }},
    };
    for (const Toggle& t : toggles) {
        const bool before = t.state(game);
        key(t.key, GLFW_PRESS);
        key(t.key, GLFW_REPEAT);
        EXPECT_EQ(t.state(game), before) << "key " << t.key << " acted before release";
        key(t.key, GLFW_RELEASE);
        EXPECT_NE(t.state(game), before) << "key " << t.key;
        key(t.key, GLFW_RELEASE);
        EXPECT_EQ(t.state(game), before) << "key " << t.key << " second release flips back";
    }
}

TEST_F(KeyInput, WireframeAndFaceCullingFlipOnRelease)
{
    key(GLFW_KEY_F1, GLFW_PRESS);
    EXPECT_FALSE(input.wireframeEnabled());
    key(GLFW_KEY_F1, GLFW_RELEASE);
    EXPECT_TRUE(input.wireframeEnabled());
    EXPECT_TRUE(input.faceCullingEnabled());
    key(GLFW_KEY_F2, GLFW_RELEASE);
    EXPECT_FALSE(input.faceCullingEnabled());
}

TEST_F(KeyInput, EscapeStopsTheTimersOfTheGame)
{
    const core::StopToken token = game.stopToken();
    key(GLFW_KEY_ESCAPE, GLFW_PRESS);
    EXPECT_FALSE(token.stopRequested());
    key(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_TRUE(token.stopRequested());
}

TEST_F(KeyInput, FirstCursorEventTurnsNothing)
{
    input.cursorEvent(900.0, 50.0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f); // the start heading, wrapped into [0, 360)
    EXPECT_FLOAT_EQ(camera.pitch, 0.0f);
    input.cursorEvent(910.0, 40.0); // right and up by ten pixels
    EXPECT_NEAR(camera.yaw, 271.0f, 1e-4);
    EXPECT_NEAR(camera.pitch, 1.0f, 1e-4);
}

// A script's move is a distance, not a place: its first one turns the view whether or not the
// window system sent a cursor event of its own before it (at some window sizes it does).
TEST_F(KeyInput, AScriptsFirstMouseMoveTurnsLikeAnyOther)
{
    for (const bool windowSpokeFirst : {false, true}) {
        SCOPED_TRACE(windowSpokeFirst ? "after the window's own cursor event" : "the first cursor event");
        WindowInput fresh{{&game, &camera}};
        camera.yaw = -90.0f;
        camera.pitch = 0.0f;
        if (windowSpokeFirst)
            fresh.cursorEvent(640.0, 384.0);
        ScriptedInput script(parseInputScript("2 mouse 100 0\n3 mouse 0 -10\n").events);
        script.feed(fresh, nullptr, 2);
        EXPECT_NEAR(camera.yaw, 280.0f, 1e-4);
        script.feed(fresh, nullptr, 3);
        EXPECT_NEAR(camera.pitch, 1.0f, 1e-4);
    }
}

// P and losing the window pause; only P goes on. Paused, nothing but P and Escape is heard:
// no toggle, no turn of the view.
TEST_F(KeyInput, PauseComesFromPOrTheWindowAndOnlyPEndsIt)
{
    struct Step {
        const char* what;
        void (*act)(WindowInput&);
        bool pausedAfter;
    };
    const Step steps[] = {
        {"P pressed", [](WindowInput& in) { in.keyEvent(nullptr, GLFW_KEY_P, GLFW_PRESS, 0); }, false},
        {"P released", [](WindowInput& in) { in.keyEvent(nullptr, GLFW_KEY_P, GLFW_RELEASE, 0); }, true},
        {"focus back", [](WindowInput& in) { in.focusEvent(true); }, true},
        {"F3 while paused", [](WindowInput& in) { in.keyEvent(nullptr, GLFW_KEY_F3, GLFW_RELEASE, 0); }, true},
        {"P again", [](WindowInput& in) { in.keyEvent(nullptr, GLFW_KEY_P, GLFW_RELEASE, 0); }, false},
        {"focus lost", [](WindowInput& in) { in.focusEvent(false); }, true},
        {"P", [](WindowInput& in) { in.keyEvent(nullptr, GLFW_KEY_P, GLFW_RELEASE, 0); }, false},
        // A new window without a window manager: out and in again within one frame's events.
        {"focus lost and back at once",
         [](WindowInput& in) {
             in.focusEvent(false);
             in.focusEvent(true);
         },
         false},
        {"iconified", [](WindowInput& in) { in.iconifyEvent(true); }, true},
        {"restored", [](WindowInput& in) { in.iconifyEvent(false); }, true},
    };
    const bool fog = game.view().fogActive;
    input.cursorEvent(100.0, 100.0);
    for (const Step& step : steps) {
        step.act(input);
        input.processInput(nullptr); // the frame's events are polled, then acted on
        EXPECT_EQ(game.isPaused(), step.pausedAfter) << step.what;
    }
    EXPECT_EQ(game.view().fogActive, fog) << "F3 acted while paused";
    input.cursorEvent(200.0, 100.0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f) << "the view turned while paused";

    const core::StopToken token = game.stopToken();
    key(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_TRUE(token.stopRequested()) << "Escape quits while paused";
}

// The pause key is a binding like the others.
TEST_F(KeyInput, PauseFollowsItsBinding)
{
    InputContext context{&game, &camera};
    context.keys[ActionPause] = GLFW_KEY_F12;
    WindowInput rebound(context);
    rebound.keyEvent(nullptr, GLFW_KEY_P, GLFW_RELEASE, 0);
    EXPECT_FALSE(game.isPaused());
    rebound.keyEvent(nullptr, GLFW_KEY_F12, GLFW_RELEASE, 0);
    EXPECT_TRUE(game.isPaused());
}

// With a menu: pausing opens it, its keys are its own until released (so the Escape that
// backs out of it never quits), and the pause key closes it from any screen.
TEST_F(KeyInput, TheMenuOpensOnPauseAndKeepsItsKeysFromTheGame)
{
    Menu menu{Settings{}};
    input.setMenu(&menu);
    const core::StopToken token = game.stopToken();
    const auto tap = [&](int k) {
        key(k, GLFW_PRESS);
        key(k, GLFW_RELEASE);
    };
    tap(GLFW_KEY_P);
    ASSERT_TRUE(game.isPaused());
    ASSERT_TRUE(menu.isOpen());
    tap(GLFW_KEY_S); // the backward key moves down
    tap(GLFW_KEY_ENTER);
    EXPECT_EQ(menu.screen(), MenuScreen::Options);
    tap(GLFW_KEY_RIGHT);
    EXPECT_FLOAT_EQ(menu.settings().sensitivity, 0.15f);
    tap(GLFW_KEY_ESCAPE);
    EXPECT_EQ(menu.screen(), MenuScreen::Pause);
    tap(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(token.stopRequested()) << "the Escape that closed the menu quit the game";
    const auto results = input.takeMenuResults();
    ASSERT_FALSE(results.empty());
    EXPECT_TRUE(std::any_of(results.begin(), results.end(), [](const MenuResult& r) { return r.apply; }));
    EXPECT_EQ(results.back().action, MenuAction::Resume);
    EXPECT_TRUE(input.takeMenuResults().empty());

    // The focus lost opens it too; P from a screen inside closes it, and its release stays in it.
    input.focusEvent(false);
    input.processInput(nullptr);
    ASSERT_TRUE(menu.isOpen());
    tap(GLFW_KEY_UP); // round to Quit
    input.scrollEvent(1.0);
    input.menuCommand(MenuCommand::Choose); // as a pad's A would
    EXPECT_EQ(menu.screen(), MenuScreen::HowToPlay);
    tap(GLFW_KEY_P);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(input.takeMenuResults().back().action, MenuAction::Resume);
    input.setMenu(nullptr);
}

} // namespace
