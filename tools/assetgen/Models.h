#pragma once
// The game's seven models. Each is sized to the physics shape the level gives it, and all
// texture coordinates point into that model's own texture set (see Textures.h for the atlas
// regions the backpack and tree use).
#include "MeshBuilder.h"

namespace assetgen {

// 140 x 140 square at y = 0, 35 texture repeats across.
MeshBuilder makeGroundPlane();
// Conifer with its base at y = 0, about 4.4 tall; trunk radius at the base under 0.25.
MeshBuilder makeTree();
// Irregular rock around the origin with a mean radius of about `radius`.
MeshBuilder makeStone(float radius, unsigned seed);
// About 4 units tall and wide around the origin (the game draws it at half size).
MeshBuilder makeBackpack();
// Chalice inside the box [-0.5, 0.5]^3.
MeshBuilder makeGrail();
// Sheet ghost with the origin near its hem: x, z within +-0.7, y from -0.6 to 2.2, face to +z.
MeshBuilder makeGhost();

// Texture-space regions (u, v as written to the OBJ) shared with the texture painter.
namespace atlas {
inline constexpr float kTreeBarkEnd = 0.5f;      // bark in u [0, 0.5), needles in [0.5, 1)
inline constexpr float kBackpackLeatherEnd = 0.75f; // leather in u [0, 0.75)
inline constexpr float kBackpackBrassTop = 0.25f;   // right column: brass in v [0, 0.25), straps above
inline constexpr float kGrailGemBandLow = 0.40f;    // v band of the knot's gem ring
inline constexpr float kGrailGemBandHigh = 0.46f;
inline constexpr float kGhostFaceU = 0.75f;         // face centre (the +z side)
inline constexpr float kGhostEyeV = 0.83f;
inline constexpr float kGhostMouthV = 0.70f;
} // namespace atlas

} // namespace assetgen
