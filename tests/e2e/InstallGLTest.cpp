// The ways the game reaches a player: installed under a prefix (the launcher takes it to its
// data folder), as a Debian package made by cpack, and through ./scripts/run, which with no
// display plays a short demo on a virtual display of its own.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Png.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// cpack makes the package from the build tree; its file list and control fields are what
// dpkg installs and checks.
TEST(Install, DebianPackageHoldsTheGameItsDataAndItsLauncher)
{
#if defined(__SANITIZE_ADDRESS__)
    // Packaging is the same in every build; a minute of cpack under the sanitizer finds nothing.
    GTEST_SKIP() << "checked in the ordinary build";
#endif
    GameDir scratch(smallWindowSettings());
    ProcessSpec pack;
    pack.program = "/usr/bin/cpack";
    pack.args = {"--config", std::string(MURK_BINARY_DIR) + "/CPackConfig.cmake", "-B", scratch.path().string()};
    pack.workingDirectory = scratch.path().string();
    pack.timeoutSeconds = 300.0;
    const auto packed = runProcess(pack);
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;

    const auto dpkgDeb = [&](const char* what) {
        ProcessSpec spec;
        spec.program = "/usr/bin/dpkg-deb";
        spec.args = {what, deb.string()};
        return runProcess(spec);
    };
    const auto files = dpkgDeb("-c");
    ASSERT_EQ(files.exitCode, 0) << files.output;
    for (const char* path : {"./usr/bin/murkhollow", "./usr/lib/murkhollow/murkhollow",
                             "./usr/share/murkhollow/assets/settings.ini", "./usr/share/murkhollow/assets/models/tree.obj",
                             "./usr/share/murkhollow/assets/shader/", "./usr/share/murkhollow/assets/audio/Background.mp3",
                             "./usr/share/applications/murkhollow.desktop",
                             "./usr/share/icons/hicolor/64x64/apps/murkhollow.png"})
        EXPECT_NE(files.output.find(std::string(path) + "\n"), std::string::npos) << path << " missing:\n" << files.output;
    EXPECT_EQ(files.output.find("/tests/"), std::string::npos) << "no test files:\n" << files.output;

    const auto info = dpkgDeb("-I");
    ASSERT_EQ(info.exitCode, 0) << info.output;
    for (const char* field : {" Package: murkhollow\n", " Version: 0.1.0\n", " Section: games\n", " Architecture: amd64\n"})
        EXPECT_NE(info.output.find(field), std::string::npos) << field << info.output;
    for (const char* library : {"libglfw3", "libopenal1", "libmpg123-0", "libbullet"})
        EXPECT_NE(info.output.find(library), std::string::npos) << "depends on " << library << ":\n" << info.output;
}

// The script in a folder of its own (scripts and asset links), with the game of this build.
TEST(Install, RunScriptWithoutADisplayPlaysTheDemoAndSavesAScreenshot)
{
    GameDir repo(smallWindowSettings(160, 100));
    fs::create_directories(repo.file("scripts"));
    for (const char* script : {"run", "common.sh", "demo-input.txt"})
        fs::copy_file(fs::path(MURK_SOURCE_DIR) / "scripts" / script, repo.file(std::string("scripts/") + script));
    ProcessSpec run;
    run.program = repo.file("scripts/run").string();
    run.workingDirectory = repo.path().string();
    run.env = {{"MURK_RUN_GAME", MURK_GAME_BINARY}, {"ALSOFT_DRIVERS", "null"}};
    run.unsetEnv = {"DISPLAY"};
    run.timeoutSeconds = 300.0;
    const auto r = runProcess(run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no display: playing a short demo on a virtual X server"), std::string::npos) << r.output;
    const fs::path shot = repo.file("out/demo.png");
    EXPECT_NE(r.output.find(shot.string() + "\n"), std::string::npos) << "the script names its screenshot:\n"
                                                                        << r.output;
    EXPECT_TRUE(readPng(shot.string()).valid()) << r.output;
}

} // namespace
