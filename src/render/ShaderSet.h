// The game's eight programs: which GLSL files make each one, the lights and camera uploaded
// to the scene programs every frame, and the full-screen quad of the post-processing passes.
#pragma once

#include "core/Math.h"

#include <GL/glew.h>

class Camera;
class Game;
class Shader;

struct DirectionalLight {
    vec3 color;
    vec3 direction; // unit vector the light travels along
};

struct PointLight {
    vec3 color;
    vec3 position;
    vec3 attenuation; // constant, linear, quadratic
};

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
};
ShaderSetFiles shaderSetFiles(bool freeCamera);

// Camera and both lights to one scene program; leaves that program current.
void setPerFrameUniforms(Shader* shader, const Camera& camera, const DirectionalLight& dirL, const PointLight& pointL);

// Two triangles over clip space: attribute 0 position (vec2), 1 uv (vec2), stride 16 bytes.
// Leaves the new vertex array bound; its buffer lives as long as the context.
GLuint createFullScreenQuad();

// The composite program (samplers on units 0 and 1), the full-screen quad and the blur program
// (unit 0), in that order: what a frame needs after the scene pass.
void loadPostProcessShaders(Game& game, const ShaderSetFiles& files);
