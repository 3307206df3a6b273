/*
 * Sends input through a recorder, a text file and a parser, and checks that the same frames and
 * events come out. The recorder writes the run's values first, then a time line for each frame
 * followed by the events heard in it. The parser returns frame times, events and a header if there
 * is one, with either an error or the line at which the text was cut. Later tests feed it
 * handwritten text, or check how a replay's recorded values and options meet this run's own. The
 * scratch files have fixed names in the temp folder, so two runs at once would disturb each other.
 */
#include "app/InputRecording.h"
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Gives the whole file as one string, newlines included, because the parser judges a cut by the
// missing last newline. A file that can't be opened gives an empty string, so the failure shows in
// the checks on the parsed result.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Numbers are compared with exact equality, not a tolerance, so the text must carry enough digits
// to restore each double bit for bit: 0.1 + 0.2 must not come back as 0.3.
TEST(InputRecording, WhatIsRecordedReadsBackExactly)
{
    const auto path = std::filesystem::temp_directory_path() / "murk-recording-test.txt";
    RecordingHeader played;
    played.timeScale = 1.0 / 3.0;
    played.fixedDt = 0.1 + 0.2; // neither a short decimal
    played.freeCamera = true;
    played.sensitivity = 0.3f;
    played.invertY = true;
    played.keys[ActionJump] = GLFW_KEY_J;
    {
        // The block ends the recorder's life before the file is read back and removed. The
        // explicit close() comes first because its returned text is the only way here to see a
        // failed write.
        InputRecorder recorder(path.string());
        ASSERT_TRUE(recorder.isOpen());
        recorder.writeHeader(played);
        recorder.beginFrame(0, 0.0);
        recorder.cursor(640.25, 384.0); // only where the cursor starts
        recorder.beginFrame(1, 0.1 + 0.2); // not a short decimal
        recorder.key(GLFW_KEY_SPACE, GLFW_PRESS);
        recorder.key(GLFW_KEY_SPACE, GLFW_REPEAT); // repeats change nothing in the game
        recorder.key(GLFW_KEY_SPACE, GLFW_RELEASE);
        recorder.key(GLFW_KEY_KP_5, GLFW_PRESS); // no use in the game, no name in scripts
        recorder.cursor(641.0, 380.0 + 1.0 / 3.0);
        recorder.beginFrame(2, 1.0 / 144.0);
        recorder.key(GLFW_KEY_F3, GLFW_RELEASE);
        recorder.focus(false);
        EXPECT_EQ(recorder.close(), "");
    }
    const Recording r = parseRecording(readAll(path));
    std::filesystem::remove(path);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.cutAtLine, 0);
    ASSERT_TRUE(r.header);
    EXPECT_EQ(r.header->timeScale, played.timeScale);
    EXPECT_EQ(r.header->fixedDt, played.fixedDt);
    EXPECT_TRUE(r.header->freeCamera);
    EXPECT_EQ(r.header->sensitivity, played.sensitivity);
    EXPECT_TRUE(r.header->invertY);
    EXPECT_EQ(r.header->keys, played.keys);
    EXPECT_EQ(r.frameSeconds, (std::vector<double>{0.0, 0.1 + 0.2, 1.0 / 144.0}));
    // Eight calls followed the header besides the frame starts; the key repeat and the key without
    // a script name are dropped, which leaves six.
    ASSERT_EQ(r.events.size(), 6u);
    using K = ScriptedEvent::Kind;
    EXPECT_EQ(r.events[0].kind, K::Mouse);
    // The first cursor position has no earlier one to differ from, so it is stored as a move of
    // zero.
    EXPECT_EQ(r.events[0].dx, 0.0);
    EXPECT_EQ(r.events[1].kind, K::KeyDown);
    EXPECT_EQ(r.events[1].key, GLFW_KEY_SPACE);
    EXPECT_EQ(r.events[1].frame, 1);
    EXPECT_EQ(r.events[2].kind, K::KeyUp);
    EXPECT_EQ(r.events[3].kind, K::Mouse);
    // Positions go in and distances come out: from 640.25 to 641 is 0.75 across, and from 384 to
    // 380.33 is about -3.67 down the screen.
    EXPECT_EQ(r.events[3].dx, 641.0 - 640.25);
    EXPECT_EQ(r.events[3].dy, (380.0 + 1.0 / 3.0) - 384.0);
    EXPECT_EQ(r.events[4].key, GLFW_KEY_F3);
    EXPECT_EQ(r.events[4].frame, 2);
    EXPECT_EQ(r.events[5].kind, K::Focus);
    EXPECT_FALSE(r.events[5].focused);
}

// A game killed between two writes leaves every line it heard, whole: nothing waits in a buffer.
TEST(InputRecording, EachLineIsInTheFileAsSoonAsItIsHeard)
{
    const auto path = std::filesystem::temp_directory_path() / "murk-recording-unclosed.txt";
    InputRecorder recorder(path.string());
    recorder.writeHeader(RecordingHeader{});
    recorder.beginFrame(0, 0.5);
    recorder.key(GLFW_KEY_W, GLFW_PRESS);
    recorder.beginFrame(1, 0.5);
    recorder.key(GLFW_KEY_W, GLFW_RELEASE);
    // The recorder is still open here on purpose. Closing it first would write out anything still
    // buffered, and the test could no longer tell an immediate write from a late one.
    const Recording sofar = parseRecording(readAll(path));
    recorder.close();
    std::filesystem::remove(path);
    EXPECT_EQ(sofar.error, "");
    EXPECT_EQ(sofar.frameSeconds.size(), 2u);
    ASSERT_EQ(sofar.events.size(), 2u);
    EXPECT_EQ(sofar.events[1].kind, ScriptedEvent::Kind::KeyUp);
    // The number counts the header's lines too, so a value added to the header moves it.
    EXPECT_EQ(sofar.cutAtLine, 33) << "no end line yet";
}

// What a recording's header and end make of it: whole, cut (played as far as it goes) or refused.
TEST(InputRecording, TheHeaderAndTheEndLineTellWholeCutAndBrokenRecordingsApart)
{
    const std::string head = recordingHeaderLines(RecordingHeader{}); // 27 lines
    // Leaves one header line out. The argument must match the text exactly, newline included; if
    // it isn't found, erase() throws and the test fails instead of quietly using a complete
    // header.
    const auto without = [&head](const std::string& line) {
        std::string text = head;
        text.erase(text.find(line), line.size());
        return text;
    };
    // One text and what the parser makes of it. cutAtLine is 0 for a recording that isn't cut;
    // otherwise it is the first line that is missing or unfinished.
    struct Case {
        const char* name;
        std::string text;
        std::string error;
        int cutAtLine;
        std::size_t frames;
        bool hasHeader;
    };
    const Case cases[] = {
        {"whole", head + "0 dt 0.5\n0 down W\n1 dt 0.5\n1 up W\n2 end\n", "", 0, 2, true},
        {"no end line", head + "0 dt 0.5\n1 dt 0.5\n1 up W\n", "", 31, 2, true},
        {"cut inside a frame time", head + "0 dt 0.5\n1 dt 0.01", "", 29, 1, true},
        {"cut inside a mouse move", head + "0 dt 0.5\n0 mouse 12.5 -3", "", 29, 1, true},
        {"the end line without its newline", head + "0 dt 0.5\n1 end", "", 29, 1, true},
        {"older than the header", "0 dt 0.5\n1 dt 0.5\n", "", 0, 2, false},
        {"older and cut inside a number", "0 dt 0.5\n1 dt 0.5\n1 mouse 3", "", 3, 2, false},
        {"an end line that miscounts", head + "0 dt 0.5\n5 end\n",
         "line 29: '5 end' (the end line gives the number of frames before it, 1)", 0, 0, true},
        {"a line after the end", head + "0 dt 0.5\n1 end\n1 down W\n",
         "line 30: '1 down W' (nothing follows the end line)", 0, 0, true},
        {"a later kind", "recording 4\n0 dt 0.5\n",
         "line 1: 'recording 4' (another kind of recording; this game plays 'recording 3' and 'recording 2')", 0, 0,
         false},
        {"a time scale the command line refuses", "recording 2\ntime-scale 0\n",
         "line 2: 'time-scale 0' ('time-scale' takes a factor above 0 and at most 1000)", 0, 0, false},
        {"a binding to no key", "recording 2\njump NOPE\n", "line 2: 'jump NOPE' ('jump' takes a key name)", 0, 0,
         false},
        {"a value twice", head + "time-scale 2\n0 dt 0.5\n", "line 28: 'time-scale 2' ('time-scale' again)", 0, 0,
         false},
        {"a value missing", without("invert_y false\n") + "0 dt 0.5\n",
         "line 27: '0 dt 0.5' (the values above lack invert_y)", 0, 0, false},
        {"a pad value missing", without("gamepad.look_curve 2\n") + "0 dt 0.5\n",
         "line 27: '0 dt 0.5' (the values above lack gamepad.look_curve)", 0, 0, false},
        {"a pad value out of range", "recording 3\ngamepad.deadzone 0.95\n",
         "line 2: 'gamepad.deadzone 0.95' ('gamepad.deadzone' takes a tilt from 0 to 0.9)", 0, 0, false},
        {"pad values in a recording made before pads", "recording 2\ngamepad.deadzone 0.2\n",
         "line 2: 'gamepad.deadzone 0.2' (unknown setting)", 0, 0, false},
        {"a setting no replay matches", "recording 2\nfov 90\n", "line 2: 'fov 90' (unknown setting)", 0, 0, false},
        {"a value among the frames", head + "0 dt 0.5\ntime-scale 2\n",
         "line 29: 'time-scale 2' (a line starts with a frame number)", 0, 0, false},
        {"only the values", head + "0 end\n", "no frames in it", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Recording r = parseRecording(c.text);
        EXPECT_EQ(r.error, c.error);
        // For refused text only the error matters, so the last three columns of those rows are not
        // checked.
        if (!c.error.empty())
            continue;
        EXPECT_EQ(r.cutAtLine, c.cutAtLine);
        EXPECT_EQ(r.frameSeconds.size(), c.frames);
        EXPECT_EQ(r.header.has_value(), c.hasHeader);
    }
}

// A replay takes every recorded value over this run's own and names each that differed.
TEST(InputRecording, AReplayTakesTheRecordedValuesAndNamesThoseThatDiffered)
{
    RunOptions options;
    Settings settings;
    settings.keys[ActionJump] = GLFW_KEY_J;
    // Taken from this run's own values, so the first call finds nothing to change and names
    // nothing. The four changes below are then the only differences.
    RecordingHeader recorded = recordingHeaderOf(options, settings);
    EXPECT_EQ(takeRecordedValues(recorded, options, settings), "");

    recorded.timeScale = 40.0;
    recorded.fixedDt = 0.016;
    recorded.freeCamera = true;
    recorded.keys[ActionJump] = GLFW_KEY_SPACE;
    // The call writes into options and settings as well as returning the text, so the checks after
    // it depend on it having run. Each entry gives the recorded value first and this run's
    // replaced value in brackets.
    EXPECT_EQ(takeRecordedValues(recorded, options, settings),
              "time-scale 40 (not 1), fixed-dt 0.016 (not off), freeCamera true (not false), jump SPACE (not J)");
    EXPECT_EQ(options.timeScale, 40.0);
    EXPECT_EQ(options.fixedDt, 0.016);
    EXPECT_TRUE(settings.freeCamera);
    EXPECT_EQ(settings.keys, DefaultKeys);
    // Compares the complete headers as text, which also covers the values not checked one by one
    // above.
    EXPECT_EQ(recordingHeaderLines(recordingHeaderOf(options, settings)), recordingHeaderLines(recorded));
}

// A replay together with a script is refused because both supply the input. Recording while
// replaying is allowed.
TEST(InputRecording, ReplayAndAScriptDoNotMix)
{
    const ParsedOptions p = parseRunOptions({"--replay", "a.txt", "--input", "b.txt"});
    EXPECT_EQ(p.error, "--replay plays the input it recorded; leave out --input");
    EXPECT_EQ(parseRunOptions({"--record", "a.txt", "--replay", "b.txt"}).error, "");
    EXPECT_EQ(parseRunOptions({"--record"}).error, "--record needs a file name");
}

// The recorder writes names that the script parser has to read, so turning a key into its name and
// back must give the same key.
TEST(InputRecording, KeyNamesAreTheScriptsOwn)
{
    for (int key : {GLFW_KEY_A, GLFW_KEY_W, GLFW_KEY_Z, GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_ESCAPE,
                    GLFW_KEY_F1, GLFW_KEY_F12})
        EXPECT_EQ(keyFromName(keyScriptName(key)), key) << key;
    // An empty name marks a key that scripts can't express; the recorder leaves such a key out of
    // the file.
    EXPECT_EQ(keyScriptName(GLFW_KEY_KP_5), "");
}

} // namespace
