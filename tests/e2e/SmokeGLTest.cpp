// The real binary, started as a player would start it, from a folder of its own. (A plain
// game's picture is checked in RenderingGLTest, a missing settings file in BadInputGLTest.)
#include "support/GameDir.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace testsupport;

class Smoke : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }

    ProcessResult run(GameDir& dir, std::vector<std::string> args, std::map<std::string, std::string> extraEnv = {},
                      double timeout = 180.0)
    {
        return runGame(dir, std::move(args), extraEnv, timeout);
    }
};

TEST_F(Smoke, WindowCreationFailureExitsAtOnceWithoutWaiting)
{
    GameDir dir(smallWindowSettings());
    const auto r = run(dir, {}, {{"MESA_GL_VERSION_OVERRIDE", "3.3"}}, 30.0);
    ASSERT_FALSE(r.timedOut) << "waited for a key with no terminal: " << r.output;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("ERROR: Failed to create window\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GLFW error "), std::string::npos) << r.output;
}

TEST_F(Smoke, HelpAndVersionNeedNoWindow)
{
    GameDir dir(smallWindowSettings());
    const auto help = run(dir, {"--help"}, {}, 10.0);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--fixed-dt"), std::string::npos);
    const auto version = run(dir, {"--version"}, {}, 10.0);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.rfind("murkhollow ", 0), 0u);
    const auto bad = run(dir, {"--frames", "soon"}, {}, 10.0);
    EXPECT_EQ(bad.exitCode, 2);
}

} // namespace
