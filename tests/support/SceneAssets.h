// Shared set-up of the scene and render tests: the OBJ fixtures in the source tree, and a working
// directory of this test program whose assets/textures holds small images written here.
#pragma once

#include <string>

namespace scenetest {

// Directory of the OBJ/MTL fixtures, with its trailing separator.
std::string fixtureDir();

// Makes (once per process) and enters a temporary directory holding assets/textures with
// bark.png (5 x 3 RGB, an odd row length), bark_spec.png (grey), leaves.png (RGBA),
// moss.png (grey + alpha) and particle.png.
void enterAssetDir();

// Writes a PNG of the given size and channel count; pixel values follow (x, y, channel).
void writePng(const std::string& path, int width, int height, int channels);

} // namespace scenetest
