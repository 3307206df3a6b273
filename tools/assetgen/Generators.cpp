/*
 * Runs the generator: paints the images, builds the models, then makes the sounds and the contact
 * sheet if asked. One ImageSet passes through the steps of generateAll, filled by the HUD and
 * texture steps, read and extended by the model step and finally laid out on the sheet. That fixes
 * the order: a model generated before its colour map gets no preview, and the sheet throws without
 * the font atlas.
 */
#include "Generators.h"

#include "HudImages.h"
#include "Icon.h"
#include "ModelPreview.h"
#include "Models.h"
#include "Textures.h"

#include <iostream>

namespace assetgen {

void generateHud(const Options& options, ImageSet& written)
{
    // Writes the file first, because the image is then moved into the set under the same relative
    // name.
    const auto save = [&](const std::string& name, Image image) {
        writePng(image, options.assets / name);
        written[name] = std::move(image);
    };
    save("fonts/holstein.png", makeFontAtlas(options.font, 64));
    save("textures/hud/heart_sparkle.png", makeHeart(64));
    save("textures/particle.png", makeParticle(64));
    // Not read by the game: the installer puts them in the desktop's icon theme.
    for (const int size : {64, 128, 256})
        writePng(makeIcon(size), options.assets / ("icons/murkhollow-" + std::to_string(size) + ".png"));
}

void generateTextures(const Options& options, ImageSet& written)
{
    // The painters share one signature, so a new texture set only needs its function added to this
    // list.
    for (TextureSet (*paint)() : {paintGround, paintTree, paintRock, paintGrail, paintBackpack, paintGhost}) {
        writeTextureSet(paint(), options.assets, written);
    }
}

// The set must already hold the colour maps; the OBJ and MTL files are written even if it does
// not.
void generateModels(const Options& options, ImageSet& previews)
{
    const std::filesystem::path dir = options.assets / "models";
    const auto preview = [&](const std::string& stem, const MeshBuilder& mesh, const std::string& colorMap) {
        // A missing map skips the preview without an error, so a wrong prefix shows up as a gap in
        // the contact sheet.
        const auto texture = previews.find("textures/" + colorMap);
        if (texture != previews.end()) {
            previews["preview:" + stem + ".obj"] = renderPreview(mesh, texture->second, 240, {1.0f, 0.55f, 1.6f});
        }
    };
    // The two helpers differ in material type and in the colour map they look up: prefix "tree"
    // leads to textures/tree_albedo.png here, "ghost" to textures/ghost_diffuse.png in phong.
    const auto pbr = [&](const std::string& stem, const MeshBuilder& mesh, const PbrMaterial& material) {
        writeObj(dir, stem, material.name, mesh);
        writeMtl(dir / (stem + ".mtl"), material);
        preview(stem, mesh, material.prefix + "_albedo.png");
    };
    const auto phong = [&](const std::string& stem, const MeshBuilder& mesh, const PhongMaterial& material) {
        writeObj(dir, stem, material.name, mesh);
        writeMtl(dir / (stem + ".mtl"), material);
        preview(stem, mesh, material.prefix + "_diffuse.png");
    };
    pbr("groundplane", makeGroundPlane(), {"ForestFloor", "ground", {0.2f, 0.17f, 0.12f}, {0.04f, 0.04f, 0.04f}, 8});
    pbr("tree", makeTree(), {"Conifer", "tree", {0.15f, 0.2f, 0.12f}, {0.04f, 0.04f, 0.04f}, 12});
    // Shared by both stones, which therefore use the same texture files.
    const PbrMaterial rock{"Rock", "rock", {0.35f, 0.35f, 0.33f}, {0.06f, 0.06f, 0.06f}, 16};
    pbr("smallStone", makeStone(0.5f, 301), rock);
    pbr("smallStone2", makeStone(1.0f, 302), rock);
    pbr("holyGrail", makeGrail(), {"Gold", "grail", {0.83f, 0.64f, 0.25f}, {0.9f, 0.8f, 0.5f}, 96});
    phong("backpack", makeBackpack(), {"Leather", "backpack", {0.4f, 0.26f, 0.15f}, {0.3f, 0.3f, 0.3f}, 24});
    phong("ghost", makeGhost(), {"Sheet", "ghost", {0.85f, 0.9f, 1.0f}, {0.5f, 0.5f, 0.5f}, 32});
}

void generateAll(const Options& options)
{
    ImageSet images;
    generateHud(options, images);
    generateTextures(options, images);
    generateModels(options, images);
    std::cout << "assetgen: images and models written to " << options.assets.string() << '\n';
    if (options.audio) {
        generateSounds(options);
        std::cout << "assetgen: sounds written\n";
    }
    if (!options.sheet.empty()) {
        writeContactSheet(images, options.sheet);
        std::cout << "assetgen: contact sheet written to " << options.sheet.string() << '\n';
    }
}

} // namespace assetgen
