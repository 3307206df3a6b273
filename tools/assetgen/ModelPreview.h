#pragma once
// A tiny software rasteriser: renders a model with its colour map for the contact sheet, with
// back faces culled, so a wrongly wound triangle shows up as a hole.
#include "Image.h"
#include "MeshBuilder.h"

namespace assetgen {

// RGBA image, transparent around the model; the view looks from `eye` direction at the model's
// bounding box centre, orthographic, fitted to the image.
Image renderPreview(const MeshBuilder& mesh, const Image& texture, int size, glm::vec3 eye);

} // namespace assetgen
