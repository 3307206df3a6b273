#include "app/InputRecording.h"
#include "app/RunOptions.h"

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(InputRecording, WhatIsRecordedReadsBackExactly)
{
    const auto path = std::filesystem::temp_directory_path() / "murk-recording-test.txt";
    {
        InputRecorder recorder(path.string());
        ASSERT_TRUE(recorder.isOpen());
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
    }
    const Recording r = parseRecording(readAll(path));
    std::filesystem::remove(path);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.frameSeconds, (std::vector<double>{0.0, 0.1 + 0.2, 1.0 / 144.0}));
    ASSERT_EQ(r.events.size(), 6u);
    using K = ScriptedEvent::Kind;
    EXPECT_EQ(r.events[0].kind, K::Mouse);
    EXPECT_EQ(r.events[0].dx, 0.0);
    EXPECT_EQ(r.events[1].kind, K::KeyDown);
    EXPECT_EQ(r.events[1].key, GLFW_KEY_SPACE);
    EXPECT_EQ(r.events[1].frame, 1);
    EXPECT_EQ(r.events[2].kind, K::KeyUp);
    EXPECT_EQ(r.events[3].kind, K::Mouse);
    EXPECT_EQ(r.events[3].dx, 641.0 - 640.25);
    EXPECT_EQ(r.events[3].dy, (380.0 + 1.0 / 3.0) - 384.0);
    EXPECT_EQ(r.events[4].key, GLFW_KEY_F3);
    EXPECT_EQ(r.events[4].frame, 2);
    EXPECT_EQ(r.events[5].kind, K::Focus);
    EXPECT_FALSE(r.events[5].focused);
}

TEST(InputRecording, ReplayAndAScriptDoNotMix)
{
    const ParsedOptions p = parseRunOptions({"--replay", "a.txt", "--input", "b.txt"});
    EXPECT_EQ(p.error, "--replay plays the input it recorded; leave out --input");
    EXPECT_EQ(parseRunOptions({"--record", "a.txt", "--replay", "b.txt"}).error, "");
    EXPECT_EQ(parseRunOptions({"--record"}).error, "--record needs a file name");
}

TEST(InputRecording, KeyNamesAreTheScriptsOwn)
{
    for (int key : {GLFW_KEY_A, GLFW_KEY_W, GLFW_KEY_Z, GLFW_KEY_SPACE, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_ESCAPE,
                    GLFW_KEY_F1, GLFW_KEY_F12})
        EXPECT_EQ(keyFromName(keyScriptName(key)), key) << key;
    EXPECT_EQ(keyScriptName(GLFW_KEY_KP_5), "");
}

} // namespace
