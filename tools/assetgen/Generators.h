#pragma once
// Entry points of the generator, one per kind of asset.
#include "Image.h"

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

struct Options {
    std::filesystem::path assets;
    std::filesystem::path sheet; // empty: no contact sheet
    std::filesystem::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool audio = true;
};

// Images by their path below the assets folder, kept for the contact sheet.
using ImageSet = std::map<std::string, Image>;

void generateHud(const Options& options, ImageSet& written);
void generateTextures(const Options& options, ImageSet& written);
// Adds a rendered preview of each model to `images` (keys "preview:<file>") when its colour
// map is there.
void generateModels(const Options& options, ImageSet& images);
void generateSounds(const Options& options);
void writeContactSheet(const ImageSet& images, const std::filesystem::path& path);

void generateAll(const Options& options);

} // namespace assetgen
