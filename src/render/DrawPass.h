// The level's part of the scene pass: what is in view and not lost in the mist, near first.
#pragma once

#include "render/ShaderSet.h"
#include "scene/FrameDescription.h"

class ModelRenderer;

// Uploads every model of the level before its first draw is due, frees the copies of models
// that are gone (after the uploads, so textures shared across a reset are not uploaded twice),
// then draws.
void drawLevel(const FrameDescription& frame, const ShaderSet& programs, ModelRenderer& models);
