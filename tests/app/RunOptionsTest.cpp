/*
 * Turns command line words and input script text into data and checks both the values and the
 * exact complaints. Both parsers return a result with an error string that is empty on success, so
 * a test looks at that before it reads the rest. Anchoring file names to a folder is a separate
 * step on options already filled in. The refused inputs run as parameterised suites whose test
 * names are built from the inputs themselves, so two inputs must not give the same name.
 */
#include "app/DataFolder.h"
#include "app/RunOptions.h"
#include "app/ScriptedInput.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {

TEST(RunOptions, ParsesEveryOption)
{
    // Most options take the next word as their value. --benchmark=bare carries its value in the
    // same word, and --write-settings has none.
    const auto p = parseRunOptions({"--frames", "60", "--fixed-dt", "0.02", "--time-scale", "8", "--screenshot",
                                    "a.png", "--input", "in.txt", "--trace", "t.jsonl", "--benchmark=bare", "--data-dir", "/opt/m",
                                    "--settings", "my.ini", "--write-settings", "--records", "mine.rec"});
    // Fatal on purpose: the lines below dereference optionals that a failed parse might leave
    // empty.
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(*p.options.frames, 60);
    EXPECT_DOUBLE_EQ(*p.options.fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(p.options.timeScale, 8.0);
    EXPECT_EQ(p.options.screenshotPath, "a.png");
    EXPECT_EQ(p.options.inputPath, "in.txt");
    EXPECT_EQ(p.options.tracePath, "t.jsonl");
    EXPECT_EQ(p.options.benchmark, BenchmarkMode::Bare);
    EXPECT_EQ(p.options.dataDir, "/opt/m");
    EXPECT_EQ(p.options.settingsPath, "my.ini");
    EXPECT_TRUE(p.options.writeSettings);
    EXPECT_EQ(p.options.recordsPath, "mine.rec");
}

TEST(RunOptions, FileNamesAreAnchoredToTheStartingFolder)
{
    RunOptions o;
    o.screenshotPath = "shots/a.png";
    o.inputPath = "/abs/in.txt";
    // The folder is put in front and ".." is not resolved: the result is /home/p/../t.jsonl, not
    // /home/t.jsonl.
    o.tracePath = "../t.jsonl";
    o.recordPath = "game.rec";
    o.replayPath = "old.rec";
    o.settingsPath = "my.ini";
    o.recordsPath = "runs/records";
    anchorPathOptions(o, "/home/p");
    EXPECT_EQ(o.screenshotPath, "/home/p/shots/a.png");
    EXPECT_EQ(o.inputPath, "/abs/in.txt");
    EXPECT_EQ(o.tracePath, "/home/p/../t.jsonl");
    EXPECT_EQ(o.recordPath, "/home/p/game.rec");
    EXPECT_EQ(o.replayPath, "/home/p/old.rec");
    EXPECT_EQ(o.settingsPath, "/home/p/my.ini");
    EXPECT_EQ(o.recordsPath, "/home/p/runs/records");
    // An empty path means the option was not given; joining the folder to it would make it look
    // given.
    RunOptions none;
    anchorPathOptions(none, "/home/p");
    EXPECT_EQ(none.screenshotPath, "") << "an option not given stays off";
}

TEST(RunOptions, NoOptionsMeansPlainGame)
{
    const auto p = parseRunOptions({});
    EXPECT_EQ(p.error, "");
    // Not given is an empty optional here, which keeps it apart from any number a player could
    // type.
    EXPECT_FALSE(p.options.frames);
    EXPECT_FALSE(p.options.fixedDt);
    EXPECT_DOUBLE_EQ(p.options.timeScale, 1.0);
    EXPECT_EQ(p.options.benchmark, BenchmarkMode::Off);
}

// A player reading --help finds every option the parser takes, the keys, and where the settings are.
TEST(RunOptions, HelpListsOptionsControlsAndSettings)
{
    const std::string help = runOptionsHelp();
    // Plain substring search. The space after "--benchmark " makes that entry match the bare
    // option and not only --benchmark=bare.
    for (const char* text : {"--frames N", "--fixed-dt S", "--time-scale K", "--render-scale S", "--screenshot PATH", "--input FILE",
                             "--trace FILE", "--record FILE", "--replay FILE", "--benchmark ", "--benchmark=bare", "--data-dir DIR", "--help", "--version",
                             "--settings FILE", "--write-settings", "$XDG_CONFIG_HOME/murkhollow/settings.ini",
                             "~/.config/murkhollow/settings.ini", "--records FILE", "$XDG_DATA_HOME/murkhollow/records",
                             "~/.local/share/murkhollow/records", "Controls:", "W A S D", "Left Shift", "Space", "Escape", "F1", "F9",
                             "assets/settings.ini", "share/murkhollow/assets/settings.ini", "man murkhollow"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
    for (const std::string option : {"--frames", "--fixed-dt", "--time-scale", "--render-scale", "--screenshot", "--input", "--trace", "--record", "--replay",
                                   "--data-dir", "--settings", "--records"}) {
        // Each option that takes a value is refused without one: the help names a real option.
        EXPECT_NE(parseRunOptions({option}).error, "") << option;
    }
}

// args are the words after the program's name, and error is the whole message expected, not a part
// of it.
struct BadOptionCase {
    std::vector<std::string> args;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadOptionCase. The quotes make an empty argument visible, as in '--data-dir' ''.
void PrintTo(const BadOptionCase& c, std::ostream* os)
{
    // Comparing addresses rather than texts finds the first argument even when a later one reads
    // the same.
    for (const std::string& arg : c.args)
        *os << (&arg == &c.args.front() ? "" : " ") << '\'' << arg << '\'';
}

// Named after the command line, e.g. "--frames -3" -> frames_minus3.
std::string nameOfOptions(const testing::TestParamInfo<BadOptionCase>& info)
{
    // GoogleTest refuses duplicate names within a suite. Writing an empty argument as "empty"
    // keeps {"--data-dir", ""} apart from {"--data-dir"}.
    std::string line;
    for (const std::string& arg : info.param.args)
        line += " " + (arg.empty() ? std::string("empty") : arg);
    return testsupport::caseName(line);
}

class BadOptions : public testing::TestWithParam<BadOptionCase> {};

TEST_P(BadOptions, AreRefusedWithTheirReason)
{
    EXPECT_EQ(parseRunOptions(GetParam().args).error, GetParam().error);
}

// These messages state the limits the cases below probe from outside, so a changed limit needs its
// text and its cases changed together.
const std::string FramesError = "--frames needs a whole number of frames, at least 1";
const std::string FixedDtError = "--fixed-dt needs seconds per frame, at least 0.0001 and at most 1";
const std::string RenderScaleError = "--render-scale needs a fraction of the window, at least 0.25 and at most 1";

// Some values are numbers and still refused: 1e-300 is above zero but below 0.0001, and 1.5 is
// above the largest scale. "12x" starts with a number, so the parser has to look at the whole
// word.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    testing::Values(BadOptionCase{{"--frames"}, FramesError}, BadOptionCase{{"--frames", "-3"}, FramesError},
                    BadOptionCase{{"--frames", "12x"}, FramesError},
                    BadOptionCase{{"--fixed-dt", "0"}, FixedDtError}, BadOptionCase{{"--fixed-dt", "nan"}, FixedDtError},
                    BadOptionCase{{"--frames", "0"}, FramesError}, BadOptionCase{{"--fixed-dt", "1e-300"}, FixedDtError},
                    BadOptionCase{{"--data-dir"}, "--data-dir needs a folder"},
                    BadOptionCase{{"--data-dir", ""}, "--data-dir needs a folder"},
                    BadOptionCase{{"--replay", "a.rec", "--input", "b.txt"},
                                  "--replay plays the input it recorded; leave out --input"},
                    BadOptionCase{{"--time-scale", "-1"}, "--time-scale needs a factor above 0 and at most 1000"},
                    BadOptionCase{{"--screenshot"}, "--screenshot needs a file name"},
                    BadOptionCase{{"--render-scale", "0.2"}, RenderScaleError},
                    BadOptionCase{{"--render-scale", "1.5"}, RenderScaleError},
                    BadOptionCase{{"--render-scale", "half"}, RenderScaleError},
                    BadOptionCase{{"--fly"}, "unknown option '--fly'"}),
    nameOfOptions);

TEST(InputScript, ParsesEventsInFrameOrder)
{
    // The frames come as 20, 5, 20, 12, 30, 31 and must leave as 5, 12, 20, 20, 30, 31. Comments,
    // also behind an event, and the blank line add no event.
    const auto r = parseInputScript("# walk\n20 down W\n5 mouse 10 -4\n20 up W  # done\n\n12 up F3\n"
                                    "30 focus out\n31 focus in\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[0].frame, 5);
    EXPECT_EQ(r.events[0].kind, ScriptedEvent::Kind::Mouse);
    EXPECT_DOUBLE_EQ(r.events[0].dy, -4.0);
    EXPECT_EQ(r.events[1].key, GLFW_KEY_F3);
    // A sort that did not keep equal frames in order could put "up W" before "down W" and leave
    // the key held.
    EXPECT_EQ(r.events[2].kind, ScriptedEvent::Kind::KeyDown); // same frame keeps file order
    EXPECT_EQ(r.events[3].kind, ScriptedEvent::Kind::KeyUp);
    EXPECT_EQ(r.events[4].kind, ScriptedEvent::Kind::Focus);
    EXPECT_FALSE(r.events[4].focused);
    EXPECT_TRUE(r.events[5].focused);
}

class BadScript : public testing::TestWithParam<const char*> {};

TEST_P(BadScript, NamesTheLine)
{
    const auto r = parseInputScript(GetParam());
    EXPECT_NE(r.error.find("line 2"), std::string::npos) << r.error;
}

// The huge frame number is past the largest signed 64-bit value, about 9.2e18, and 1e39 is past
// the largest float, about 3.4e38. 1e9 fits a float and is refused all the same, so being finite
// is not enough for a mouse move.
INSTANTIATE_TEST_SUITE_P(Cases, BadScript,
                         testing::Values("1 down W\n2 down NOSUCHKEY\n", "1 down W\n2 jump\n", "1 down W\n-2 up W\n",
                                         "1 down W\n2 mouse 1\n", "1 down W\n2 up W extra\n",
                                         // Lines that never start with a frame number, or one too big to hold.
                                         "1 down W\ndown W\n", "1 down W\nW 5 down\n",
                                         "1 down W\n12345678901234567890 down W\n", "1 down W\n2x down W\n",
                                         // Moves no mouse makes: they would leave the camera's angles NaN.
                                         "1 down W\n2 mouse 1e39 0\n", "1 down W\n2 mouse 0 nan\n",
                                         "1 down W\n2 mouse inf 0\n", "1 down W\n2 mouse 1e9 0\n",
                                         "1 down W\n2 mouse 1 2x\n",
                                         "1 down W\n2 focus\n", "1 down W\n2 focus away\n",
                                         "1 down W\n2 focus out now\n"),
                         // Named after the line that is refused, e.g. "2 up W extra" -> 2_up_W_extra.
                         [](const testing::TestParamInfo<const char*>& info) {
                             // A view is needed because the parameter is a plain C string, which
                             // has neither find nor substr.
                             const std::string_view script = info.param;
                             // Skips the first line, which is the same in all cases and would say
                             // nothing in a name.
                             return testsupport::caseName(script.substr(script.find('\n') + 1));
                         });

} // namespace
