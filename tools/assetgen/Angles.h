#pragma once
// The circle's constants in single precision, as the shapes, textures and sounds use them.
namespace assetgen {

inline constexpr float kPi = 3.14159265f;
inline constexpr float kTau = 6.28318531f;

} // namespace assetgen
