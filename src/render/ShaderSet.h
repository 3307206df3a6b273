// The game's eight programs: which GLSL files make each one, the fog switch and the camera and
// lights uploaded to the scene programs every frame.
#pragma once

#include "scene/FrameDescription.h"
#include "scene/Lights.h"
#include "scene/Model.h"

#include <memory>

class Shader;

struct ProgramFiles {
    const char* vertex;
    const char* fragment;
};

// Free-camera mode uses the fog-less fragment files; the game proper fogs its world.
struct ShaderSetFiles {
    ProgramFiles texture;
    ProgramFiles pbr;
    ProgramFiles particle;
    ProgramFiles textureBloom;
    ProgramFiles instancing;
    ProgramFiles composite;
    ProgramFiles blur;
    ProgramFiles text;
    ProgramFiles chainFirstDown;
    ProgramFiles chainDown;
    ProgramFiles chainUp;
};
ShaderSetFiles shaderSetFiles(bool freeCamera);

struct ShaderSet {
    std::shared_ptr<Shader> textureShader;
    std::shared_ptr<Shader> pbrShader;
    std::shared_ptr<Shader> compositeShader;
    std::shared_ptr<Shader> textureBloomShader;
    std::shared_ptr<Shader> blurShader;
    std::shared_ptr<Shader> particleShader;
    std::shared_ptr<Shader> textShader;
    std::shared_ptr<Shader> instancingShader;
    // The bloom chain's three passes (render/BloomChain.h), each reading unit 0.
    std::shared_ptr<Shader> chainFirstDownShader;
    std::shared_ptr<Shader> chainDownShader;
    std::shared_ptr<Shader> chainUpShader;

    // The scene program that draws a model of this surface.
    Shader& forSurface(Surface surface) const;
};

// Every program, in the order that decides which broken file is reported first (a broken one
// ends the process); the fog programs start with fogActive, whatever their files say, and the
// composite with the player's brightness. Leaves the text program current.
ShaderSet loadShaderSet(bool freeCamera, bool fogActive, float brightness);
// Only the composite (samplers on units 0 and 1), the blur and the chain (unit 0): what a frame needs
// after the scene pass.
ShaderSet loadPostProcessShaders(float brightness);

// Tells the three fogged programs whether the mist is on; leaves the last one current.
void sendFog(const ShaderSet& programs, bool fogActive);

// Camera and both lights to one scene program; leaves that program current.
void setPerFrameUniforms(Shader& shader, const CameraView& camera, const SceneLights& lights);
