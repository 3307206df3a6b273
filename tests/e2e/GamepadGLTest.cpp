// A gamepad through the real binary, with no device: the script moves the pad as GLFW's
// gamepad state would, and the trace shows what each stick and button did. One scripted game
// holds every check of play (walk, look, jump, crouch, pause) and is recorded; its replay is
// the second and last run. The same run is given mapping lines, good and broken.
#include "support/GameDir.h"
#include "support/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Frames of the script, at 60 a second, each phase right after the one before.
constexpr int WalkW = 5;      // W held 60 frames
constexpr int WalkFull = 66;  // the left stick pushed fully forward 60 frames
constexpr int WalkHalf = 127; // pulled half way back 60 frames (a stone lies further ahead)
constexpr int Look = 188;     // the right stick fully right 60 frames
constexpr int Crouch = 249;   // B held 10 frames
constexpr int Jump = 261;     // A pressed for a frame
constexpr int Pause = 276;    // Start pressed and let go, the player in the air
constexpr int Frames = 290;

const char* const PadScript = R"(# a pad, scripted
5 down W
65 up W
66 pad left_y -1
126 pad left_y 0
127 pad left_y 0.5
187 pad left_y 0
188 pad right_x 1
248 pad right_x 0
249 pad down b
259 pad up b
261 pad down a
262 pad up a
276 pad down start
277 pad up start
)";

const char* const GoodMapping =
    "0300000000f00000f100000000010000,Murkhollow Test Pad,a:b0,b:b1,x:b2,y:b3,start:b7,leftx:a0,lefty:a1,platform:Linux,";

std::string withoutMemory(const std::string& line)
{
    std::string s = line;
    const auto at = s.find("\"rssKb\":");
    if (at != std::string::npos)
        s.erase(at, s.find(',', at) - at);
    return s;
}

double walked(const std::vector<TraceFrame>& trace, int from, int frames)
{
    const auto a = trace[static_cast<std::size_t>(from - 1)].triple("player");
    const auto b = trace[static_cast<std::size_t>(from + frames - 1)].triple("player");
    return std::hypot(b[0] - a[0], b[2] - a[2]);
}

class Gamepad : public testing::Test {
protected:
    GameDir dir{smallWindowSettings(160, 100)};

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

TEST_F(Gamepad, AScriptedPadPlaysTheWholeGameAndItsRecordingReplays)
{
    dir.writeFile("pad.txt", PadScript);
    // The player's own mappings: a comment, a good line, and a broken one with a byte a
    // terminal would act on.
    dir.writeFile("config/murkhollow/gamecontrollerdb.txt",
                  std::string("# my pads\n") + GoodMapping + "\n03000000ffff,Broken\x1b[2J Pad,a:b0,\n");
    const auto played = runGame(dir, {"--fixed-dt", "0.016666666666666666", "--input", "pad.txt", "--frames",
                                      std::to_string(Frames), "--trace", "pad.jsonl", "--record", "pad.rec"},
                                {{"SDL_GAMECONTROLLERCONFIG", std::string(GoodMapping) + "\nnot a mapping at all,\n"},
                                 {"XDG_CONFIG_HOME", dir.file("config").string()}});
    ASSERT_EQ(played.exitCode, 0) << played.output;

    // Mappings: the two broken lines named once each, the good ones taken in silence, and the
    // game played on. (Whether GLFW names a pad by a mapping needs a pad plugged in.)
    EXPECT_EQ(countLines(played.output, "Ignoring gamepad mapping (SDL_GAMECONTROLLERCONFIG line 2): 'not a mapping at all,'"), 1)
        << played.output;
    EXPECT_NE(played.output.find("gamecontrollerdb.txt line 3): '03000000ffff,Broken\\x1b[2J Pad,a:b0,'"),
              std::string::npos)
        << played.output;
    EXPECT_EQ(std::count(played.output.begin(), played.output.end(), '\x1b'), 0);
    EXPECT_EQ(played.output.find("Gamepad connected"), std::string::npos) << "no pad, no line";
    EXPECT_EQ(played.output.find("GLFW error"), std::string::npos) << played.output;

    const auto trace = readTrace(dir.file("pad.jsonl").string());
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(Frames));

    // Full tilt walks as far as W; half a tilt past the 0.15 dead zone walks 0.35/0.85 as far.
    const double byKey = walked(trace, WalkW, 60);
    EXPECT_NEAR(byKey, 3.0, 0.05);
    EXPECT_NEAR(walked(trace, WalkFull, 60) / byKey, 1.0, 0.01);
    EXPECT_NEAR(walked(trace, WalkHalf, 60) / byKey, 0.35 / 0.85, 0.01);

    // The right stick at full tilt for one second turns 120 degrees.
    const double yawBefore = *trace[Look - 1].number("yaw");
    const double yawAfter = *trace[Look + 59].number("yaw");
    EXPECT_NEAR(std::fmod(yawAfter - yawBefore + 360.0, 360.0), 120.0, 0.1);
    EXPECT_NEAR(walked(trace, Look, 60), 0.0, 1e-3) << "the look walks nowhere";

    // B crouches while held, and only then.
    EXPECT_FALSE(*trace[Crouch - 1].flag("crouched"));
    for (int f = Crouch; f < Crouch + 10; ++f)
        EXPECT_TRUE(*trace[static_cast<std::size_t>(f)].flag("crouched")) << "frame " << f;
    EXPECT_FALSE(*trace[Crouch + 10].flag("crouched"));

    // A jumps.
    const double standing = trace[Jump - 1].triple("player")[1];
    EXPECT_GT(trace[Pause].triple("player")[1], standing + 1.0);

    // Start pauses on its release, and the paused game holds still.
    EXPECT_FALSE(*trace[Pause].flag("paused"));
    for (int f = Pause + 1; f < Frames; ++f) {
        EXPECT_TRUE(*trace[static_cast<std::size_t>(f)].flag("paused")) << "frame " << f;
        EXPECT_EQ(trace[static_cast<std::size_t>(f)].state(), trace[Pause + 1].state()) << "frame " << f;
    }

    // The recording replays to the same game, frame for frame.
    const auto replayed = runGame(dir, {"--replay", "pad.rec", "--trace", "replay.jsonl"});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const auto again = readTrace(dir.file("replay.jsonl").string());
    ASSERT_EQ(again.size(), trace.size());
    for (std::size_t f = 0; f < trace.size(); ++f)
        ASSERT_EQ(withoutMemory(again[f].line), withoutMemory(trace[f].line)) << "frame " << f;
}

} // namespace
