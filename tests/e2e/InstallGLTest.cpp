// The ways the game reaches a player: installed under a prefix (it runs from anywhere and finds
// its data), as a Debian package made by cpack that holds what Debian expects of a game, and
// through ./scripts/run, which with no display plays a short demo on a virtual display of its own.
#include "support/GameDir.h"
#include "support/GameDisplay.h"
#include "support/Png.h"
#include "support/Process.h"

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

// Runs one tool to its end and hands back its result unchecked, so each caller tests exitCode
// before it trusts the output. The 300 seconds leave room for cpack, which compresses the whole
// package; the other tools need far less.
ProcessResult runPackagingTool(const std::string& program, std::vector<std::string> args)
{
    ProcessSpec spec;
    spec.program = program;
    spec.args = std::move(args);
    spec.timeoutSeconds = 300.0;
    return runProcess(spec);
}

// A file that is missing or can't be opened gives an empty string, not an error. The callers'
// searches then find nothing and their expectations fail, so a file absent from the package is
// still reported.
std::string readWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The side of a PNG, from its header.
int pngSide(const fs::path& path)
{
    // Only the width is read, from bytes 16 to 19: an 8-byte signature, then the first chunk's
    // 4-byte length and 4-byte type, come before it. The size is tested first because compare()
    // throws when its start lies past the end. A missing or short file, or one that isn't a PNG,
    // gives -1, which equals no expected size.
    const std::string bytes = readWholeFile(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return -1;
    // The width is big-endian: bytes 0, 0, 1, 0 give 1 * 256 + 0 = 256. The cast matters for bytes
    // above 127: where char is signed, 200 would otherwise be added as -56.
    int width = 0;
    for (int i = 16; i < 20; ++i)
        width = width * 256 + static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return width;
}

// One installation under a scratch prefix, shared by the launcher's tests.
class InstalledGame : public testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite, so the tests share one
    // installation. A failed install isn't reported here: the result is kept, and SetUp fails each
    // test with its output.
    static void SetUpTestSuite()
    {
        // Must come before prefix() is used below, since prefix() dereferences scratch_.
        scratch_ = new GameDir(smallWindowSettings());
        ProcessSpec install;
        install.program = "/usr/bin/cmake";
        install.args = {"--install", MURK_BINARY_DIR, "--prefix", prefix().string()};
        installed_ = new ProcessResult(runProcess(install));
    }
    // Runs once after the last test. Until then, what one test writes under scratch_ stays visible
    // to the next, which is why the tests use differently named folders ("player", "elsewhere").
    static void TearDownTestSuite()
    {
        delete installed_;
        delete scratch_;
    }
    // A skip or a failed assertion here keeps the test's body from running, so the bodies can rely
    // on a display and a finished installation. The install itself has already run by then,
    // display or not.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
        ASSERT_EQ(installed_->exitCode, 0) << installed_->output;
    }
    static fs::path prefix() { return scratch_->path() / "prefix"; }
    // The installed launcher, started in `folder` as a player's shell would.
    static ProcessResult play(const fs::path& folder, std::vector<std::string> args)
    {
        // The environment comes from the shared scratch folder whatever `folder` is. Only the
        // working directory changes between calls, and relative file names in args are meant to
        // resolve against it.
        ProcessSpec run;
        run.program = (prefix() / "games/murkhollow").string();
        run.args = std::move(args);
        run.workingDirectory = folder.string();
        run.env = gameEnv(*scratch_);
        run.timeoutSeconds = 120.0;
        return runOnGameDisplay(run);
    }

    // Plain pointers, filled in SetUpTestSuite, so nothing is created or installed during static
    // initialisation or when this suite is filtered out.
    static inline GameDir* scratch_ = nullptr;
    static inline ProcessResult* installed_ = nullptr;
};

TEST_F(InstalledGame, LauncherRunsTheGameFromAnywhere)
{
    EXPECT_TRUE(fs::exists(prefix() / "share/applications/murkhollow.desktop"));
    for (const char* size : {"64x64", "128x128", "256x256"})
        EXPECT_TRUE(fs::exists(prefix() / "share/icons/hicolor" / size / "apps/murkhollow.png")) << size;
    EXPECT_FALSE(fs::exists(prefix() / "share/murkhollow/assets/icons")) << "the icons belong to the theme only";
    EXPECT_TRUE(fs::exists(prefix() / "share/murkhollow/assets/settings.ini"));

    EXPECT_TRUE(fs::exists(prefix() / "share/man/man6/murkhollow.6.gz"));
    // Started in "/", which holds no assets, so the launcher can't find its data by way of the
    // working directory.
    const auto help = play("/", {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_NE(help.output.find("Controls:"), std::string::npos) << help.output;

    const auto r = play("/", {"--frames", "3", "--fixed-dt", "0.016"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The exit code alone isn't enough: a run that reports an error and still ends with 0 fails
    // here.
    EXPECT_EQ(r.output.find("ERROR"), std::string::npos) << r.output;
}

TEST_F(InstalledGame, FileNamesStayRelativeToThePlayersFolder)
{
    const fs::path home = scratch_->path() / "player";
    fs::create_directories(home / "runs");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game is started to read it.
    std::ofstream(home / "walk.txt") << "1 down W\n3 up W\n";
    const auto r = play(home, {"--frames", "4", "--fixed-dt", "0.016", "--input", "walk.txt", "--screenshot",
                               "runs/shot.png", "--trace", "runs/trace.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::exists(home / "runs/shot.png")) << r.output;
    EXPECT_TRUE(fs::exists(home / "runs/trace.jsonl")) << r.output;
    // The other half of the check: a launcher that moved into its data folder first would resolve
    // "runs/..." there.
    EXPECT_FALSE(fs::exists(prefix() / "share/murkhollow/runs")) << "written into the data folder";
}

TEST_F(InstalledGame, DataDirOverridesTheInstalledData)
{
    // The scratch folder's own settings ask for a 200 x 120 window; the screenshot shows it was read.
    GameDir data(smallWindowSettings(200, 120));
    const fs::path home = scratch_->path() / "elsewhere";
    fs::create_directories(home);
    const auto r = play(home, {"--frames", "2", "--fixed-dt", "0.016", "--data-dir", data.path().string(),
                               "--screenshot", "small.png"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Exactly the width asked for in the settings above; a screenshot that was never written gives
    // -1 and fails too.
    EXPECT_EQ(pngSide(home / "small.png"), 200);

    const auto bad = play(home, {"--frames", "2", "--data-dir", (home / "nothing-here").string()});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    // The count must be exactly 1, so both a silent failure and a repeated message fail the test.
    EXPECT_EQ(countLines(bad.output, "ERROR: Cannot use data folder '" + (home / "nothing-here").string()
                                         + "': no assets folder in it"),
              1)
        << bad.output;
}

// Needs no installation and no display, so it stands outside the fixture. The steps depend on each
// other: pack, find the .deb, unpack it, then inspect files under root. The ASSERTs stop the test
// where later steps would have nothing to work on.
TEST(Install, DebianPackageHoldsWhatDebianExpects)
{
#if defined(__SANITIZE_ADDRESS__)
    // Packaging is the same in every build; a minute of cpack under the sanitizer finds nothing.
    GTEST_SKIP() << "checked in the ordinary build";
#endif
    GameDir scratch(smallWindowSettings());
    const fs::path out = scratch.path() / "package";
    const auto packed = runPackagingTool("/usr/bin/cpack", {"--config", std::string(MURK_BINARY_DIR) + "/CPackConfig.cmake", "-B", out.string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    // Stays empty if the folder holds no .deb, which the assertion after the loop catches. The
    // file is found by extension, so its name may change with the version.
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed.output;

    // Several fields are asked for at once, which makes dpkg-deb print each as "Name: value";
    // asked for one alone, it prints only the value and the searches below would fail.
    const auto control = runPackagingTool("/usr/bin/dpkg-deb", {"--field", deb.string(), "Package", "Section", "Description"});
    ASSERT_EQ(control.exitCode, 0) << control.output;
    EXPECT_NE(control.output.find("Package: murkhollow"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("Section: games"), std::string::npos) << control.output;
    // A synopsis line, then a long description on indented lines.
    EXPECT_NE(control.output.find("Description: First-person survival"), std::string::npos) << control.output;
    EXPECT_NE(control.output.find("\n You wake in a dark forest"), std::string::npos) << control.output;

    // Extracting into the scratch folder lets the files be checked without installing the package
    // or having root rights.
    const fs::path root = scratch.path() / "unpacked";
    const auto unpacked = runPackagingTool("/usr/bin/dpkg-deb", {"--extract", deb.string(), root.string()});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    const std::string copyright = readWholeFile(root / "usr/share/doc/murkhollow/copyright");
    // rfind with position 0 can match only at the very start, so this tests for a prefix: 0 when
    // the text begins with the line, npos otherwise, also for a missing file.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u)
        << "machine-readable copyright file expected";
    EXPECT_TRUE(fs::exists(root / "usr/share/doc/murkhollow/changelog.gz"));
    EXPECT_TRUE(fs::exists(root / "usr/share/man/man6/murkhollow.6.gz"));
    // The manual page formats without a single warning from groff.
    const auto manual = runPackagingTool("/usr/bin/groff", {"-man", "-ww", "-z", std::string(MURK_SOURCE_DIR) + "/packaging/murkhollow.6"});
    EXPECT_EQ(manual.exitCode, 0);
    // With -z groff prints no formatted page, so whatever is left is a warning or an error.
    // Warnings don't change the exit code, hence the separate check.
    EXPECT_EQ(manual.output, "");
    EXPECT_TRUE(fs::exists(root / "usr/games/murkhollow")) << "Debian keeps games in /usr/games";
    EXPECT_TRUE(fs::exists(root / "usr/share/murkhollow/assets/settings.ini"));
    for (const int size : {64, 128, 256}) {
        const std::string side = std::to_string(size);
        EXPECT_EQ(pngSide(root / ("usr/share/icons/hicolor/" + side + "x" + side + "/apps/murkhollow.png")), size);
    }
    const std::string desktop = readWholeFile(root / "usr/share/applications/murkhollow.desktop");
    // The newlines on both sides pin the whole line: "Icon=murkhollow.png" would not match.
    EXPECT_NE(desktop.find("\nIcon=murkhollow\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("\nCategories=Game;ActionGame;\n"), std::string::npos) << desktop;
    // Desktops and software centres take both files as their validators do: clean.
    const auto desktopCheck = runPackagingTool("/usr/bin/desktop-file-validate", {(root / "usr/share/applications/murkhollow.desktop").string()});
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.output;
    // The validator can print warnings or hints and still exit with 0, so the output has to be
    // empty as well.
    EXPECT_EQ(desktopCheck.output, "");
    const fs::path metainfo = root / "usr/share/metainfo/io.github.murkhollow.murkhollow.metainfo.xml";
    const auto metainfoCheck = runPackagingTool("/usr/bin/appstreamcli", {"validate", "--no-net", "--pedantic", metainfo.string()});
    EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.output;
    // The full stop is part of the match: when there are notes, the success line goes on with
    // their counts instead.
    EXPECT_NE(metainfoCheck.output.find("Validation was successful."), std::string::npos) << "not even a pedantic note:\n"
                                                                                          << metainfoCheck.output;
    const std::string component = readWholeFile(metainfo);
    for (const char* part : {"<launchable type=\"desktop-id\">murkhollow.desktop</launchable>", "<content_rating type=\"oars-1.1\">",
                             "<control>keyboard</control>", "<control>pointing</control>", "<control>gamepad</control>",
                             "docs/images/screenshot.png</image>"})
        EXPECT_NE(component.find(part), std::string::npos) << part;

    // Stripped: no symbol table left in the game's executable.
    const auto sections = runPackagingTool("/usr/bin/readelf", {"--section-headers", (root / "usr/lib/murkhollow/murkhollow").string()});
    ASSERT_EQ(sections.exitCode, 0) << sections.output;
    // These two searches look for absence and would pass on empty output, which is why readelf's
    // exit code is asserted first. The dynamic symbol table, .dynsym, survives stripping and
    // doesn't match.
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos) << "the packaged binary is not stripped";
    EXPECT_EQ(sections.output.find(".debug_info"), std::string::npos) << "the packaged binary carries debug information";

    const auto files = runPackagingTool("/usr/bin/dpkg-deb", {"-c", deb.string()});
    ASSERT_EQ(files.exitCode, 0) << files.output;
    // Each listing line ends with the entry's path, so the added newline demands the exact entry.
    // "./usr/share/murkhollow/assets/shader/" matches the folder's own line, not a file in it, and
    // a symbolic link would fail because its line ends with the target.
    for (const char* path : {"./usr/games/murkhollow", "./usr/lib/murkhollow/murkhollow",
                             "./usr/share/murkhollow/assets/settings.ini", "./usr/share/murkhollow/assets/models/tree.obj",
                             "./usr/share/murkhollow/assets/shader/", "./usr/share/murkhollow/assets/audio/Background.mp3",
                             "./usr/share/applications/murkhollow.desktop",
                             "./usr/share/metainfo/io.github.murkhollow.murkhollow.metainfo.xml"})
        EXPECT_NE(files.output.find(std::string(path) + "\n"), std::string::npos) << path << " missing:\n" << files.output;
    EXPECT_EQ(files.output.find("/tests/"), std::string::npos) << "no test files:\n" << files.output;

    const auto info = runPackagingTool("/usr/bin/dpkg-deb", {"-I", deb.string()});
    ASSERT_EQ(info.exitCode, 0) << info.output;
    // The leading space is dpkg-deb's indent and the newline closes the value, so "0.1.0-1" would
    // not match. A new version number has to be changed here too.
    for (const char* field : {" Version: 0.1.0\n", " Architecture: amd64\n"})
        EXPECT_NE(info.output.find(field), std::string::npos) << field << info.output;
    // Name stems only, so a package name with a version or suffix after the stem still matches.
    for (const char* library : {"libglfw3", "libopenal1", "libmpg123-0", "libbullet"})
        EXPECT_NE(info.output.find(library), std::string::npos) << "depends on " << library << ":\n" << info.output;
}

// The script in a folder of its own (scripts and asset links), with the game of this build.
TEST(Install, RunScriptWithoutADisplayPlaysTheDemoAndSavesAScreenshot)
{
    GameDir repo(smallWindowSettings(160, 100));
    // copy_file doesn't create parent folders and throws without them, so this comes before the
    // loop.
    fs::create_directories(repo.file("scripts"));
    for (const char* script : {"run", "common.sh", "demo-input.txt"})
        fs::copy_file(fs::path(MURK_SOURCE_DIR) / "scripts" / script, repo.file(std::string("scripts/") + script));
    ProcessSpec run;
    run.program = repo.file("scripts/run").string();
    run.workingDirectory = repo.path().string();
    // The null driver lets OpenAL run without a sound device, and XDG_DATA_HOME keeps the player
    // data inside the scratch folder.
    run.env = {{"MURK_RUN_GAME", MURK_GAME_BINARY}, {"ALSOFT_DRIVERS", "null"},
               {"XDG_CONFIG_HOME", softwareGlEnv().at("XDG_CONFIG_HOME")}, {"XDG_DATA_HOME", repo.file("data").string()}};
    // The tests themselves may run under a display; removing the variable sends the script down
    // its no-display path either way.
    run.unsetEnv = {"DISPLAY"};
    run.timeoutSeconds = 300.0;
    const auto r = runProcess(run);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no display: playing a short demo on a virtual X server"), std::string::npos) << r.output;
    const fs::path shot = repo.file("out/demo.png");
    EXPECT_NE(r.output.find(shot.string() + "\n"), std::string::npos) << "the script names its screenshot:\n"
                                                                        << r.output;
    // Reading the picture back proves more than its existence: an empty or broken file fails.
    EXPECT_TRUE(readPng(shot.string()).valid()) << r.output;
}

} // namespace
