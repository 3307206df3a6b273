// The asset generator still runs, and what it makes today is what is committed: a change to the
// generator that is not followed by regenerating the assets shows up here.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a program with an argument vector and returns its exit status (-1 if it did not exit).
int run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> filesBelow(const fs::path& root)
{
    std::set<std::string> files;
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "murk-assetgen-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(AssetGenerator, RecreatesTheCommittedAssets)
{
#ifndef MURK_ASSETGEN_BINARY
    GTEST_SKIP() << "the generator is not part of this build";
#else
    const TempDir out;
    ASSERT_EQ(run({MURK_ASSETGEN_BINARY, (out.path() / "assets").string(), "--sheet",
                   (out.path() / "asset-sheet.png").string()}),
              0);

    const fs::path committed = fs::path(MURK_SOURCE_DIR) / "assets";
    // Images and models must match byte for byte.
    for (const char* folder : {"models", "textures", "fonts", "icons"}) {
        SCOPED_TRACE(folder);
        const std::set<std::string> made = filesBelow(out.path() / "assets" / folder);
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made, filesBelow(committed / folder));
        for (const std::string& file : made) {
            EXPECT_TRUE(readAll(out.path() / "assets" / folder / file) == readAll(committed / folder / file))
                << file << " differs from the committed one; rerun the generator";
        }
    }
    EXPECT_TRUE(readAll(out.path() / "asset-sheet.png") == readAll(fs::path(MURK_SOURCE_DIR) / "docs/images/asset-sheet.png"))
        << "the contact sheet is out of date";
    // Sounds: the same files at the same constant bit rate and length, so the same size.
    const std::set<std::string> sounds = filesBelow(out.path() / "assets/audio");
    EXPECT_EQ(sounds, filesBelow(committed / "audio"));
    for (const std::string& file : sounds) {
        EXPECT_EQ(fs::file_size(out.path() / "assets/audio" / file), fs::file_size(committed / "audio" / file)) << file;
    }
#endif
}

} // namespace
