// The smaller levels of a texture, made on the CPU: each a 2 x 2 box average of the one above,
// in linear light for sRGB colour. A software renderer compiles a blit program for every
// format the first time it generates mipmaps, which cost the start-up most of half a second;
// averaging here costs a few milliseconds and gives what a 2:1 linear blit gives.
#pragma once

#include "scene/Image.h"

#include <vector>

// Levels 1, 2, ... down to 1 x 1 for a power-of-two image of 1 to 4 channels (sRGB applies to
// the first three); empty for any other image, which is left to the driver.
std::vector<DecodedImage> boxFilteredMipChain(const DecodedImage& base, bool srgb);

// A linear value in [0, 1] (clamped) as an 8-bit sRGB code, rounded to nearest: by a table of
// the codes' thresholds, giving exactly what linearToSrgbByFormula computes.
unsigned char linearToSrgb(float linear);
unsigned char linearToSrgbByFormula(float linear);
