#include "app/Input.h"
#include "game/Camera.h"
#include "game/Game.h"

#include <gtest/gtest.h>

namespace {

class KeyInput : public testing::Test {
protected:
    Game game;
    Camera camera{60.0, 1.0, 0.1, 45.0, false};
    InputContext context{&game, &camera};

    void SetUp() override
    {
        resetInputState();
        setInputContext(&context);
    }
    void TearDown() override { setInputContext(nullptr); }
    void key(int k, int action) { keyCallback(nullptr, k, 0, action, 0); }
};

TEST_F(KeyInput, TogglesActOnReleaseOnly)
{
    struct Toggle {
        int key;
        bool (*state)(const Game&);
    };
    const Toggle toggles[] = {
        {GLFW_KEY_F3, [](const Game& g) { return g.view.fogActive; }},
        {GLFW_KEY_F4, [](const Game& g) { return g.view.showHud; }},
        {GLFW_KEY_F8, [](const Game& g) { return g.view.cullingEnabled; }},
        {GLFW_KEY_F9, [](const Game& g) { return g.view.physicsDebugDraw; }},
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
    EXPECT_FALSE(wireframeEnabled());
    key(GLFW_KEY_F1, GLFW_RELEASE);
    EXPECT_TRUE(wireframeEnabled());
    EXPECT_TRUE(faceCullingEnabled());
    key(GLFW_KEY_F2, GLFW_RELEASE);
    EXPECT_FALSE(faceCullingEnabled());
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
    cursorPosCallback(nullptr, 900.0, 50.0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f); // the start heading, wrapped into [0, 360)
    EXPECT_FLOAT_EQ(camera.pitch, 0.0f);
    cursorPosCallback(nullptr, 910.0, 40.0); // right and up by ten pixels
    EXPECT_NEAR(camera.yaw, 271.0f, 1e-4);
    EXPECT_NEAR(camera.pitch, 1.0f, 1e-4);
}

// P and losing the window pause; only P goes on. Paused, nothing but P and Escape is heard:
// no toggle, no turn of the view.
TEST_F(KeyInput, PauseComesFromPOrTheWindowAndOnlyPEndsIt)
{
    struct Step {
        const char* what;
        void (*act)();
        bool pausedAfter;
    };
    const Step steps[] = {
        {"P pressed", [] { keyCallback(nullptr, GLFW_KEY_P, 0, GLFW_PRESS, 0); }, false},
        {"P released", [] { keyCallback(nullptr, GLFW_KEY_P, 0, GLFW_RELEASE, 0); }, true},
        {"focus back", [] { windowFocusCallback(nullptr, GLFW_TRUE); }, true},
        {"F3 while paused", [] { keyCallback(nullptr, GLFW_KEY_F3, 0, GLFW_RELEASE, 0); }, true},
        {"P again", [] { keyCallback(nullptr, GLFW_KEY_P, 0, GLFW_RELEASE, 0); }, false},
        {"focus lost", [] { windowFocusCallback(nullptr, GLFW_FALSE); }, true},
        {"P", [] { keyCallback(nullptr, GLFW_KEY_P, 0, GLFW_RELEASE, 0); }, false},
        // A new window without a window manager: out and in again within one frame's events.
        {"focus lost and back at once",
         [] {
             windowFocusCallback(nullptr, GLFW_FALSE);
             windowFocusCallback(nullptr, GLFW_TRUE);
         },
         false},
        {"iconified", [] { windowIconifyCallback(nullptr, GLFW_TRUE); }, true},
        {"restored", [] { windowIconifyCallback(nullptr, GLFW_FALSE); }, true},
    };
    const bool fog = game.view.fogActive;
    cursorPosCallback(nullptr, 100.0, 100.0);
    for (const Step& step : steps) {
        step.act();
        processInput(nullptr, 0.0f); // the frame's events are polled, then acted on
        EXPECT_EQ(game.isPaused(), step.pausedAfter) << step.what;
    }
    EXPECT_EQ(game.view.fogActive, fog) << "F3 acted while paused";
    cursorPosCallback(nullptr, 200.0, 100.0);
    EXPECT_FLOAT_EQ(camera.yaw, 270.0f) << "the view turned while paused";

    const core::StopToken token = game.stopToken();
    key(GLFW_KEY_ESCAPE, GLFW_RELEASE);
    EXPECT_TRUE(token.stopRequested()) << "Escape quits while paused";
}

// The pause key is a binding like the others.
TEST_F(KeyInput, PauseFollowsItsBinding)
{
    context.keys[ActionPause] = GLFW_KEY_F12;
    key(GLFW_KEY_P, GLFW_RELEASE);
    EXPECT_FALSE(game.isPaused());
    key(GLFW_KEY_F12, GLFW_RELEASE);
    EXPECT_TRUE(game.isPaused());
}

} // namespace
