#pragma once
// Material texture sets. PBR sets are <prefix>_albedo, _ao, _metallic, _roughness, _normal;
// Phong sets <prefix>_diffuse, _specular, _normal, _ambient. Scalar maps are 1-channel, colour
// and normal maps 3-channel. Normal maps are tangent space, +z out, green towards +v.
#include "Generators.h"

namespace assetgen {

struct TextureSet {
    std::string prefix;
    bool pbr = true;
    ColorField color;    // albedo or diffuse
    Field ao;            // PBR: ambient occlusion; Phong: the ambient map, as grey
    Field metallic;      // PBR only
    Field roughness;     // PBR only
    Field specular;      // Phong only
    Field height;        // source of the normal map
    float normalStrength = 1.0f;
    int tileWidth = 0; // atlases of side-by-side tiles: the width of one tile

    TextureSet(std::string name, bool isPbr, int size)
        : prefix(std::move(name)), pbr(isPbr), color(size, size), ao(size, size, 1.0f), metallic(size, size),
          roughness(size, size, 1.0f), specular(size, size), height(size, size)
    {
    }
};

TextureSet paintGround();
TextureSet paintTree();
TextureSet paintRock();
TextureSet paintGrail();
TextureSet paintBackpack();
TextureSet paintGhost();

// Writes the set's maps into <assets>/textures and records them under "textures/<file>".
void writeTextureSet(const TextureSet& set, const std::filesystem::path& assets, ImageSet& written);

} // namespace assetgen
