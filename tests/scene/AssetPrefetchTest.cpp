// Images decoded ahead on a worker thread land in the cache the level reads from: each file
// once, failures included, and nothing but images.
#include "scene/AssetPrefetch.h"
#include "scene/Image.h"
#include "support/SceneAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AssetPrefetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::enterAssetDir();
        // Files decoded by an earlier test would not be decoded again, and the counts below would
        // fall short.
        clearImageCache();
        fs::create_directories("prefetch/hud");
        scenetest::writePng("prefetch/a.png", 4, 4, 3);
        scenetest::writePng("prefetch/hud/b.png", 2, 2, 1);
        // Has an image's extension but not its content, so it costs a decode that fails.
        std::ofstream("prefetch/broken.png") << "not an image";
        std::ofstream("prefetch/notes.txt") << "not looked at";
    }
    void TearDown() override { fs::remove_all("prefetch"); }
};

TEST_F(AssetPrefetchTest, DecodesEveryImageBelowItsFoldersOnceIntoTheCache) {
    // The counter runs on across tests, so only differences from here mean anything.
    const std::size_t before = imageDecodeCount();
    {
        AssetPrefetch prefetch({"prefetch", "nowhere"});
        // Without this the worker could still be decoding when the count is read.
        prefetch.wait();
        EXPECT_EQ(imageDecodeCount() - before, 3u) << "two images and the broken one; no text, no missing folder";
    }
    ASSERT_NE(decodeImageCached("prefetch/a.png"), nullptr);
    ASSERT_NE(decodeImageCached("prefetch/hud/b.png"), nullptr);
    EXPECT_EQ(decodeImageCached("prefetch/hud/b.png")->channels, 1);
    // The failure is cached as well: asking again gives null without another decode, so the count
    // stays at 3.
    EXPECT_EQ(decodeImageCached("prefetch/broken.png"), nullptr);
    EXPECT_EQ(imageDecodeCount() - before, 3u) << "the level's loads found them in the cache";
}

TEST_F(AssetPrefetchTest, GoingOutOfScopeWaitsForTheWorker) {
    const std::size_t before = imageDecodeCount();
    { AssetPrefetch prefetch({"prefetch"}); }
    // No wait() was called, so the destructor must have finished the work.
    EXPECT_EQ(imageDecodeCount() - before, 3u);
}

} // namespace
