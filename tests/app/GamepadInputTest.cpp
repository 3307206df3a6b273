// The pad from settings to the game: [gamepad] read and checked, script and recording lines,
// and a window's input turning the pad's readings into a real game's moves, crouch and pause.
#include "SmallGame.h"
#include "app/InputRecording.h"
#include "app/KeyNames.h"
#include "app/Menu.h"
#include "app/RunOptions.h"
#include "app/ScriptedInput.h"
#include "app/Settings.h"
#include "app/UserSettings.h"
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include <INIReader.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One settings line and the check to run on the result. The check is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct PadSettingsCase {
    const char* line;
    void (*check)(const GamepadSettings&);
    bool refused; // one line printed, the value before kept
};

TEST(GamepadSettings, EachKeyIsReadAndCheckedAgainstTheLayerBelow)
{
    // Stands for settings already read from an earlier layer. A refused dead zone or curve must
    // fall back to these values.
    GamepadSettings below;
    below.deadZone = 0.2f;
    below.lookCurve = 3.0f;
    // The dead zone takes 0 and 0.9 but not 0.95, a negative number or nan; the curve takes 1 but
    // not 0.5; the sensitivity must be above 0, and "2x" is no number. A binding of "none" clears
    // the action's buttons. Names are lower case, and an unknown name or an empty place after a
    // comma refuses the whole binding, not just that part of it.
    const PadSettingsCase cases[] = {
        {"enabled = false", [](const GamepadSettings& s) { EXPECT_FALSE(s.enabled); }, false},
        {"enabled = maybe", [](const GamepadSettings& s) { EXPECT_TRUE(s.enabled); }, true},
        {"deadzone = 0.9", [](const GamepadSettings& s) { EXPECT_EQ(s.deadZone, 0.9f); }, false},
        {"deadzone = 0", [](const GamepadSettings& s) { EXPECT_EQ(s.deadZone, 0.0f); }, false},
        {"deadzone = 0.95", [](const GamepadSettings& s) { EXPECT_EQ(s.deadZone, 0.2f); }, true},
        {"deadzone = -0.1", [](const GamepadSettings& s) { EXPECT_EQ(s.deadZone, 0.2f); }, true},
        {"deadzone = nan", [](const GamepadSettings& s) { EXPECT_EQ(s.deadZone, 0.2f); }, true},
        {"look_sensitivity = 2.5", [](const GamepadSettings& s) { EXPECT_EQ(s.lookSensitivity, 2.5f); }, false},
        {"look_sensitivity = 0", [](const GamepadSettings& s) { EXPECT_EQ(s.lookSensitivity, 1.0f); }, true},
        {"look_sensitivity = 2x", [](const GamepadSettings& s) { EXPECT_EQ(s.lookSensitivity, 1.0f); }, true},
        {"look_curve = 1", [](const GamepadSettings& s) { EXPECT_EQ(s.lookCurve, 1.0f); }, false},
        {"look_curve = 0.5", [](const GamepadSettings& s) { EXPECT_EQ(s.lookCurve, 3.0f); }, true},
        {"invert_y = true", [](const GamepadSettings& s) { EXPECT_TRUE(s.invertY); }, false},
        {"jump = x", [](const GamepadSettings& s) { EXPECT_EQ(s.buttons[PadJump], padButtonBit(GLFW_GAMEPAD_BUTTON_X)); }, false},
        {"sprint = right_thumb , right_bumper",
         [](const GamepadSettings& s) {
             // A binding is a mask with one bit for each button, so any button of the list
             // triggers the action. The spaces round the comma do not matter.
             EXPECT_EQ(s.buttons[PadSprint], padButtonBit(GLFW_GAMEPAD_BUTTON_RIGHT_THUMB) | padButtonBit(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER));
         },
         false},
        {"reset_camera = none", [](const GamepadSettings& s) { EXPECT_EQ(s.buttons[PadResetCamera], 0); }, false},
        {"pause = START", [](const GamepadSettings& s) { EXPECT_EQ(s.buttons[PadPause], DefaultPadBindings[PadPause]); }, true},
        {"crouch = b,", [](const GamepadSettings& s) { EXPECT_EQ(s.buttons[PadCrouch], DefaultPadBindings[PadCrouch]); }, true},
        {"menu_back = triangle", [](const GamepadSettings& s) { EXPECT_EQ(s.buttons[PadMenuBack], DefaultPadBindings[PadMenuBack]); }, true},
    };
    for (const PadSettingsCase& c : cases) {
        const std::string ini = std::string("[gamepad]\n") + c.line + "\n";
        const INIReader reader(ini.data(), ini.size());
        // A fresh copy for each line, so that no case sees what another one changed.
        GamepadSettings s = below;
        testing::internal::CaptureStdout();
        readGamepadSettings(s, reader);
        const std::string out = testing::internal::GetCapturedStdout();
        c.check(s);
        // Each message is one line, so counting line breaks counts messages: exactly one for a
        // refused value and none for a good one.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), c.refused ? 1 : 0) << c.line << ": " << out;
        if (c.refused) {
            EXPECT_NE(out.find("Ignoring settings value"), std::string::npos) << out;
        }
    }
}

// --write-settings writes every [gamepad] key, and the file reads back to the same values.
TEST(GamepadSettings, WrittenSettingsReadBack)
{
    // The process id keeps test runs that go on at the same time from writing over each other's
    // file.
    const fs::path path = fs::temp_directory_path() / ("murk-pad-settings-" + std::to_string(::getpid()) + ".ini");
    Settings written;
    written.gamepad.deadZone = 0.25f;
    written.gamepad.invertY = true;
    // Two buttons on one action, so that writing and reading a list is covered as well.
    written.gamepad.buttons[PadSprint] = padButtonBit(GLFW_GAMEPAD_BUTTON_RIGHT_THUMB) | padButtonBit(GLFW_GAMEPAD_BUTTON_X);
    // An empty string means success here; otherwise it holds the error.
    ASSERT_EQ(writeSettingsFile(written, path.string()), "");
    Settings read;
    testing::internal::CaptureStdout();
    loadSettings(read, path.string());
    // Nothing printed means that the reader refused none of the values the writer produced.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    fs::remove(path);
    EXPECT_EQ(read.gamepad, written.gamepad);
}

TEST(GamepadSettings, TheShippedFileHoldsTheDefaults)
{
    // The defaults live both in the code and in the shipped file. Changing a default in one place
    // calls for the same change in the other, or this fails.
    Settings shipped;
    loadSettings(shipped, MURK_SOURCE_DIR "/assets/settings.ini");
    EXPECT_EQ(shipped.gamepad, GamepadSettings{});
}

TEST(GamepadScript, PadLinesAndTheirErrors)
{
    // Each line is a frame number, "pad", and then either down or up with a button, or an axis
    // with its reading. The event's key holds the button or the axis index, depending on its kind,
    // and padValue the axis reading.
    const ScriptParseResult ok = parseInputScript("3 pad down a\n4 pad left_y -0.5\n5 pad up dpad_left\n6 pad right_trigger 1\n");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.events.size(), 4u);
    using K = ScriptedEvent::Kind;
    EXPECT_EQ(ok.events[0].kind, K::PadDown);
    EXPECT_EQ(ok.events[0].key, GLFW_GAMEPAD_BUTTON_A);
    EXPECT_EQ(ok.events[1].kind, K::PadAxis);
    EXPECT_EQ(ok.events[1].key, GLFW_GAMEPAD_AXIS_LEFT_Y);
    EXPECT_EQ(ok.events[1].padValue, -0.5f);
    EXPECT_EQ(ok.events[2].kind, K::PadUp);
    EXPECT_EQ(ok.events[2].key, GLFW_GAMEPAD_BUTTON_DPAD_LEFT);
    struct Bad {
        const char* line;
        const char* why;
    };
    // The second field is only a piece of the expected message, so the rest of the wording is free
    // to change.
    const Bad bad[] = {
        {"1 pad down", "'pad' takes"},
        {"1 pad down cross", "unknown gamepad button"},
        {"1 pad left_z 0.5", "unknown gamepad axis"},
        {"1 pad left_x 1.5", "from -1 to 1"},
        {"1 pad left_x nan", "from -1 to 1"},
        {"1 pad left_x 0.5 0.5", "'pad' takes"},
    };
    for (const Bad& b : bad) {
        const ScriptParseResult r = parseInputScript(std::string("0 down W\n") + b.line + "\n");
        EXPECT_NE(r.error.find("line 2"), std::string::npos) << b.line << ": " << r.error;
        EXPECT_NE(r.error.find(b.why), std::string::npos) << b.line << ": " << r.error;
        EXPECT_TRUE(r.events.empty());
    }
}

// Returns the whole file as text, or an empty string if it cannot be opened.
std::string readPadFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each frame's reading goes in as what changed, and a replay's scripted pad reads the same
// values back at the same frames; the pad's settings travel in the header.
TEST(GamepadRecording, ThePadReadsBackFrameByFrame)
{
    const fs::path path = fs::temp_directory_path() / ("murk-pad-recording-" + std::to_string(::getpid()) + ".txt");
    RecordingHeader header;
    header.gamepad = GamepadSettings{};
    header.gamepad->lookCurve = 1.5f;
    header.gamepad->buttons[PadJump] = padButtonBit(GLFW_GAMEPAD_BUTTON_X) | padButtonBit(GLFW_GAMEPAD_BUTTON_Y);
    // Frame 0 is untouched, frame 1 moves a stick and presses A, frame 2 keeps both and moves
    // another axis, and frame 3 lets everything go except for a trigger. Going back to rest is a
    // change like any other and has to be recorded, or A would stay down in the replay.
    std::vector<PadState> frames(4);
    frames[1].axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f / 3.0f; // no short decimal
    frames[1].buttons[GLFW_GAMEPAD_BUTTON_A] = true;
    frames[2] = frames[1];
    frames[2].axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.123456789f;
    frames[3].axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    {
        // The recorder lives in its own block, so it is closed and gone before the file is read
        // back and removed.
        InputRecorder recorder(path.string());
        recorder.writeHeader(header);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            // beginFrame comes first because the pad changes that follow are written under that
            // frame.
            recorder.beginFrame(static_cast<long>(f), 1.0 / 60.0);
            recorder.pad(frames[f]);
        }
        ASSERT_EQ(recorder.close(), "");
    }
    const std::string text = readPadFile(path);
    fs::remove(path);
    EXPECT_NE(text.find("recording 3\n"), std::string::npos);
    EXPECT_NE(text.find("gamepad.jump x,y\n"), std::string::npos) << text;
    const Recording r = parseRecording(text);
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.header && r.header->gamepad);
    EXPECT_EQ(*r.header->gamepad, *header.gamepad);

    // The input keeps working on this game and camera through pointers, so the game is declared
    // before it and outlives it.
    SmallGame small;
    WindowInput input({&small.game, &small.camera});
    ScriptedInput replay(r.events);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        // The frame's events go in before processInput, which takes the reading. The other way
        // round, each frame would see the pad of the frame before.
        replay.feed(input, nullptr, static_cast<long>(f));
        input.processInput(nullptr);
        // Compared for exact equality, so the axes have to be written with enough digits to give
        // back the same float.
        EXPECT_EQ(input.padReading(), frames[f]) << "frame " << f;
    }
}

TEST(GamepadRecording, ARecordingMadeBeforePadsPlaysWithTheRunsOwnPadSettings)
{
    // A version 2 header, which has no gamepad lines. The key lines are built from the game's own
    // tables, so the header stays complete when an action is added.
    std::string old = "recording 2\ntime-scale 1\nfixed-dt off\nfreeCamera false\nsensitivity 0.1\ninvert_y false\n";
    for (std::size_t action = 0; action < ActionCount; ++action)
        old += std::string(ActionKeys[action]) + " " + keyName(DefaultKeys[action]) + "\n";
    old += "0 dt 0.016\n0 down W\n1 dt 0.016\n2 end\n";
    const Recording r = parseRecording(old);
    ASSERT_EQ(r.error, "");
    ASSERT_TRUE(r.header);
    EXPECT_FALSE(r.header->gamepad);
    RunOptions options;
    Settings own;
    own.gamepad.deadZone = 0.3f;
    EXPECT_EQ(takeRecordedValues(*r.header, options, own), "");
    // The header brought no pad settings, so the run's own dead zone is left alone.
    EXPECT_EQ(own.gamepad.deadZone, 0.3f);
    // A version 3 header lacking a pad value is refused like any other missing value.
    std::string cut = "recording 3" + old.substr(old.find('\n'));
    // Only the first line differs from the recording accepted above, so it is the version number
    // that makes the pad values compulsory.
    EXPECT_NE(parseRecording(cut).error.find("lack gamepad.enabled"), std::string::npos) << parseRecording(cut).error;
}

// The game and camera come from the SmallGame base, which is constructed before the members, so
// the input can take their addresses in its initialiser.
class PadPlaysTheGame : public testing::Test, protected SmallGame {
protected:
    WindowInput input{{&game, &camera}};

    // Plays one frame without a window. Scripted sticks and buttons keep their state from frame to
    // frame until a test changes them.
    PlayerCommand frame() { return input.processInput(nullptr); }
    bool crouched() const { return game.snapshot().crouched; }
};

TEST_F(PadPlaysTheGame, SticksAndButtonsMakeTheCommand)
{
    // GLFW reports a stick pushed forward as -1, while walking forward is +1, so the sign turns
    // round on the way.
    input.pad().scriptAxis(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f);
    input.pad().scriptAxis(GLFW_GAMEPAD_AXIS_RIGHT_X, 1.0f);
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_A, true);
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, true);
    const PlayerCommand c = frame();
    EXPECT_EQ(c.walk, vec2(0.0f, 1.0f));
    EXPECT_EQ(c.turnRate, vec2(PadLookDegreesPerSecond, 0.0f));
    EXPECT_TRUE(c.jump);
    EXPECT_TRUE(c.sprint);
    // The stick fills walk and leaves the command's separate forward flag alone.
    EXPECT_FALSE(c.forward);
}

// Held, not toggled: B down crouches, B up stands; C's toggle is left as it was.
TEST_F(PadPlaysTheGame, TheCrouchButtonCrouchesWhileHeld)
{
    frame();
    ASSERT_FALSE(crouched());
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_B, true);
    frame();
    EXPECT_TRUE(crouched());
    // A second frame with B still down: a toggle that took every held frame as a press would stand
    // the player up here.
    frame();
    EXPECT_TRUE(crouched()) << "held is not toggled";
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_B, false);
    frame();
    EXPECT_FALSE(crouched());
    frame();
    EXPECT_FALSE(crouched());
}

// Start does what the pause key does, on its release, both ways; paused, the sticks do nothing.
TEST_F(PadPlaysTheGame, StartPausesAndGoesOnAsThePauseKeyDoes)
{
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_START, true);
    frame();
    EXPECT_FALSE(game.isPaused()) << "the pause key acts on its release";
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_START, false);
    frame();
    EXPECT_TRUE(game.isPaused());
    input.pad().scriptAxis(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f);
    // The stick stays pushed from here to the end of the test, so only the pause can account for
    // the zero walk.
    EXPECT_EQ(frame().walk, vec2(0.0f));
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_START, true);
    frame();
    input.pad().scriptButton(GLFW_GAMEPAD_BUTTON_START, false);
    // The frame that sees Start released already walks, so the pause is switched before the
    // command is made.
    EXPECT_EQ(frame().walk, vec2(0.0f, 1.0f));
    EXPECT_FALSE(game.isPaused());
    // The key and the button are one switch.
    input.keyEvent(nullptr, GLFW_KEY_P, GLFW_RELEASE, 0);
    // The key event acts at once, with no frame played in between.
    EXPECT_TRUE(game.isPaused());
}

TEST_F(PadPlaysTheGame, ADisabledPadDoesNothing)
{
    GamepadSettings off;
    off.enabled = false;
    // The pad settings are handed over when the input is built, so this needs its own input in
    // place of the fixture's.
    WindowInput disabled({&game, &camera, DefaultKeys, false, nullptr, off});
    disabled.pad().scriptAxis(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f);
    disabled.pad().scriptButton(GLFW_GAMEPAD_BUTTON_A, true);
    const PlayerCommand c = disabled.processInput(nullptr);
    EXPECT_EQ(c.walk, vec2(0.0f));
    EXPECT_FALSE(c.jump);
}

// Start opens the menu as P does; held as it opens, neither Start nor A counts as a press in it.
// The D-pad moves, A chooses, B backs out, and Start closes it from any screen.
TEST_F(PadPlaysTheGame, StartOpensTheMenuAndThePadMovesThroughIt)
{
    Menu menu{Settings{}};
    input.setMenu(&menu);
    // Changes one button and plays one frame, so that every press and every release is seen by
    // itself. Scripting both before a single frame would hide the press.
    const auto hold = [&](int button, bool down) {
        input.pad().scriptButton(button, down);
        frame();
    };
    hold(GLFW_GAMEPAD_BUTTON_START, true);
    hold(GLFW_GAMEPAD_BUTTON_START, false);
    ASSERT_TRUE(game.isPaused());
    ASSERT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.selected(), 0);
    hold(GLFW_GAMEPAD_BUTTON_DPAD_DOWN, true);
    hold(GLFW_GAMEPAD_BUTTON_DPAD_DOWN, false);
    EXPECT_EQ(menu.selected(), 1);
    hold(GLFW_GAMEPAD_BUTTON_A, true);
    hold(GLFW_GAMEPAD_BUTTON_A, false);
    // The entry at index 1, reached by one push down, leads to the options.
    EXPECT_EQ(menu.screen(), MenuScreen::Options);
    hold(GLFW_GAMEPAD_BUTTON_B, true);
    hold(GLFW_GAMEPAD_BUTTON_B, false);
    EXPECT_EQ(menu.screen(), MenuScreen::Pause);
    hold(GLFW_GAMEPAD_BUTTON_A, true);
    hold(GLFW_GAMEPAD_BUTTON_A, false);
    hold(GLFW_GAMEPAD_BUTTON_START, true);
    hold(GLFW_GAMEPAD_BUTTON_START, false);
    EXPECT_FALSE(menu.isOpen());
    // The results gather over the frames until they are taken. Start was the last thing pressed,
    // so only the last result is checked.
    const auto results = input.takeMenuResults();
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.back().action, MenuAction::Resume);
    // The menu is local to this test and is destroyed before the fixture's input, so the input
    // must let go of its pointer first.
    input.setMenu(nullptr);
}

} // namespace
