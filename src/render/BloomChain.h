// The bloom chain (bloom_quality = chain): the scene's bright part taken down through levels of
// half the size each, then added back up, every level blurring what the one above it holds.
// The glow of the six full-size passes for a small part of their fetches: the first level
// already has a quarter of the scene's texels, the next a sixteenth.
#pragma once

#include <GL/glew.h>

class Shader;

// Below the scene: a half, a quarter, an eighth of its size.
inline constexpr int BloomChainLevels = 3;
// How much of each level comes from the smaller one below it on the way up. Tuned so that a
// single bright texel spreads as far as the six full-size passes spread it.
inline constexpr float BloomChainUpWeight = 0.55f;

struct BloomChainTargets {
    GLuint framebuffers[BloomChainLevels] = {};
    GLuint textures[BloomChainLevels] = {}; // RGBA16F, level 0 the largest
    int widths[BloomChainLevels] = {};
    int heights[BloomChainLevels] = {};
    bool complete = false;
};

struct BloomChainPrograms {
    Shader& firstDown; // scene's bright part -> level 0
    Shader& down;      // level i -> level i + 1
    Shader& up;        // level i + 1 blended into level i
};

// Level 0 is half the scene's size, rounded up, each next one half of that, never below a pixel.
BloomChainTargets createBloomChain(int sceneWidth, int sceneHeight);
void destroyBloomChain(BloomChainTargets& chain);

// Runs the chain on texture unit 0 from the scene's bright texture; the glow ends up in
// textures[0]. Leaves level 0's framebuffer bound, blending off, its viewport set.
void runBloomChain(const BloomChainPrograms& programs, GLuint quadVao, GLuint brightTexture,
                   const BloomChainTargets& chain);
