// An installed game runs from anywhere: the launcher takes it to its data folder. The .deb
// holds what Debian expects of a game package.
#include "support/GameDir.h"
#include "support/GameDisplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    for (const char* size : {"64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor" / size / "apps/murkhollow.png")) << size;
    EXPECT_FALSE(fs::exists(prefix / "share/murkhollow/assets/icons")) << "the icons belong to the theme only";
    EXPECT_TRUE(fs::exists(prefix / "share/murkhollow/assets/settings.ini"));

    ProcessSpec run;
    run.program = (prefix / "games/murkhollow").string();
    run.args = {"--frames", "3", "--fixed-dt", "0.016"};
    run.workingDirectory = "/";
    run.env = softwareGlEnv();
    run.timeoutSeconds = 120.0;
    const auto r = runOnGameDisplay(run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
}

ProcessResult runPackagingTool(const std::string& program, std::vector<std::string> args)
{
    ProcessSpec spec;
    spec.program = program;
    spec.args = std::move(args);
    spec.timeoutSeconds = 300.0;
    return runProcess(spec);
}

std::string readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The side of a PNG, from its header.
int pngSide(const fs::path& path)
{
    const std::string bytes = readWholeFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return -1;
    int width = 0;
    for (int i = 16; i < 20; ++i)
        width = width * 256 + static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return width;
}

TEST(Install, DebianPackageHoldsWhatDebianExpects)
{
    GameDir scratch(smallWindowSettings());
    const fs::path out = scratch.path() / "package";
    const auto packed = runPackagingTool("/usr/bin/cpack", {"--config", std::string(MURK_BINARY_DIR) + "/CPackConfig.cmake", "-B", out.string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;

    const auto control = runPackagingTool("/usr/bin/dpkg-deb", {"--field", deb.string(), "Package", "Section", "Description"});
    ASSERT_EQ(control.exitCode, 0) << control.output;
    EXPECT_NE(control.output.find("Package: murkhollow"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("Section: games"), std::string::npos) << control.output;
    // A synopsis line, then a long description on indented lines.
    EXPECT_NE(control.output.find("Description: First-person survival"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("\n You wake in a dark forest"), std::string::npos) << control.output;

    const fs::path root = scratch.path() / "unpacked";
    const auto unpacked = runPackagingTool("/usr/bin/dpkg-deb", {"--extract", deb.string(), root.string()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    const std::string copyright = readWholeFile(root / "usr/share/doc/murkhollow/copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
        << "machine-readable copyright file expected";
    EXPECT_TRUE(fs::exists(root / "usr/share/doc/murkhollow/changelog.gz"));
    EXPECT_TRUE(fs::exists(root / "usr/games/murkhollow")) << "Debian keeps games in /usr/games";
    EXPECT_TRUE(fs::exists(root / "usr/share/murkhollow/assets/settings.ini"));
    for (const int size : {64, 128, 256}) {
        const std::string side = std::to_string(size);
        EXPECT_EQ(pngSide(root / ("usr/share/icons/hicolor/" + side + "x" + side + "/apps/murkhollow.png")), size);
    }
    const std::string desktop = readWholeFile(root / "usr/share/applications/murkhollow.desktop");
    EXPECT_NE(desktop.find("\nIcon=murkhollow\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nCategories=Game;ActionGame;\n"), std::string::npos) << desktop;

    // Stripped: no symbol table left in the game's executable.
    const auto sections = runPackagingTool("/usr/bin/readelf", {"--section-headers", (root / "usr/lib/murkhollow/murkhollow").string()});
    ASSERT_EQ(sections.exitCode, 0) << sections.output;
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << "the packaged binary is not stripped";
    EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos) << "the packaged binary carries debug information";
}

} // namespace
