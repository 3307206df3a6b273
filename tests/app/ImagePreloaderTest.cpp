// The start-up image preloader fills the image cache from a folder on its own thread: every
// image decoded once (the game then decodes nothing again), and what is no image file refused
// without blocking, to be reported later by whoever asks for it.
#include "app/ImagePreloader.h"
#include "scene/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ImagePreloader, DecodesEachImageOnceAndRefusesWhatIsNoImageFile)
{
    const fs::path folder = fs::temp_directory_path() / ("murk-preload-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder.png");
    fs::copy_file(fs::path(MURK_SOURCE_DIR) / "assets/textures/hud/heart_sparkle.png", folder / "heart.png");
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0); // read, it would block forever
    {
        std::ofstream(folder / "notes.txt") << "not an image";
    }
    clearImageCache();
    const std::size_t before = imageDecodeCount();
    {
        ImagePreloader preloader({folder.string()});
        preloader.finish();
    }
    EXPECT_EQ(imageDecodeCount() - before, 3u) << "heart.png, pipe.png and folder.png; not notes.txt";

    const auto heart = decodeImageCached(folder.string() + "/heart.png");
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->width, 64);
    EXPECT_EQ(decodeImageCached(folder.string() + "/pipe.png"), nullptr);
    EXPECT_EQ(imageDecodeCount() - before, 3u) << "decoded a second time";
    clearImageCache();
    fs::remove_all(folder);
}

// A missing folder (a broken install) leaves the cache alone; the level build reports it.
TEST(ImagePreloader, MissingFolderDecodesNothing)
{
    const std::size_t before = imageDecodeCount();
    ImagePreloader preloader({"/nonexistent/murkhollow/textures"});
    preloader.finish();
    EXPECT_EQ(imageDecodeCount(), before);
}

} // namespace
