// An installed game runs from anywhere: the launcher takes it to its data folder.
#include "support/GameDir.h"
#include "support/GameDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

TEST(Install, LauncherRunsTheGameFromItsDataFolder)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    GameDir scratch(smallWindowSettings());
    const fs::path prefix = scratch.path() / "prefix";
    ProcessSpec install;
    install.program = "/usr/bin/cmake";
    install.args = {"--install", MURK_BINARY_DIR, "--prefix", prefix.string()};
    const auto installed = runProcess(install);
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    EXPECT_TRUE(fs::exists(prefix / "share/applications/murkhollow.desktop"));
    EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/64x64/apps/murkhollow.png"));
    EXPECT_TRUE(fs::exists(prefix / "share/murkhollow/assets/settings.ini"));

    ProcessSpec run;
    run.program = (prefix / "bin/murkhollow").string();
    run.args = {"--frames", "3", "--fixed-dt", "0.016"};
    run.workingDirectory = "/";
    run.env = softwareGlEnv();
    run.timeoutSeconds = 120.0;
    const auto r = runOnGameDisplay(run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
}

} // namespace
