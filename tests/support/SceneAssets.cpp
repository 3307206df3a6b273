/*
 * Writes small PNGs with predictable pixels and a temporary directory to load them from. The first
 * enterAssetDir() call builds the directory and its textures; each call makes it the current
 * directory, so relative paths such as "assets/textures/bark.png" resolve there until it is
 * removed at exit.
 */
#include "support/SceneAssets.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
// Private to this file: the game's library has its own copy for screenshots.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace scenetest {

std::string fixtureDir() { return std::string(MURK_SOURCE_DIR) + "/tests/scene/fixtures/"; }

void writePng(const std::string& path, int width, int height, int channels) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * channels);
    // Values step by 40 per column, 70 per row and 25 per channel, modulo 256, so shifted data
    // shows: x 4, y 2, c 2 gives 350, stored as 94.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                pixels[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                    static_cast<unsigned char>(40 * x + 70 * y + 25 * c);
    if (!stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels))
        throw std::runtime_error("cannot write " + path);
}

void enterAssetDir() {
    static const std::filesystem::path dir = [] {
        // mkdtemp overwrites the six X's in place, so pattern holds the real path only after the
        // call.
        std::string pattern = (std::filesystem::temp_directory_path() / "murk-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        const std::filesystem::path root(pattern);
        std::filesystem::create_directories(root / "assets/textures");
        const std::string textures = (root / "assets/textures/").string();
        writePng(textures + "bark.png", 5, 3, 3);
        writePng(textures + "bark_spec.png", 4, 4, 1);
        writePng(textures + "leaves.png", 4, 4, 4);
        writePng(textures + "moss.png", 3, 3, 2);
        writePng(textures + "particle.png", 8, 8, 4);
        return root;
    }();
    // Constructed after dir and so destroyed before it, while the path is still valid; the error
    // code keeps the destructor from throwing.
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup;
    std::filesystem::current_path(dir);
}

} // namespace scenetest
