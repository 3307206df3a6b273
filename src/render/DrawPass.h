// The level's part of the scene pass: what is in view and not lost in the mist, near first.
#pragma once

#include "game/FrameView.h"
#include "render/ShaderSet.h"

#include <memory>

class ParticleSystem;

void drawLevel(const FrameView& frame, const ShaderSet& programs);
void drawParticles(const ParticleSystem& particles, const std::shared_ptr<Shader>& program, const CameraView& camera);
