#pragma once
// Images drawn over the scene: the font atlas, the heart shown per life and the particle speck.
#include "Image.h"

#include <filesystem>

namespace assetgen {

// 16 x 16 cells, the cell of code c at column c % 16, row c / 16 (row 0 on top); printable
// ASCII drawn white on transparent from a DejaVu face, each glyph centred in its cell.
Image makeFontAtlas(const std::filesystem::path& fontFile, int cellSize);

Image makeHeart(int size);

Image makeParticle(int size);

} // namespace assetgen
