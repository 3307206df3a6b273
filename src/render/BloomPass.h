// Bloom: the bright part of the frame is blurred in six alternating passes between the two
// ping-pong framebuffers, then the composite puts scene and glow on the window.
#pragma once

#include <GL/glew.h>

class Shader;

inline constexpr int BloomBlurPasses = 6;
// At half resolution each pass spreads twice as far: one pass each way gives about the glow
// of the six full-size ones (a Gaussian of 3.4 instead of 2.9 pixels).
inline constexpr int HalfResolutionBlurPasses = 2;

// Chain: the levels of render/BloomChain instead of the ping-pong passes.
enum class BloomQuality { Full, Half, Chain };

// Runs the passes on the active texture unit (unit 0 after the scene pass), into the bound
// viewport. Half: the ping-pong targets are half the bright texture's size and the first pass
// reads one texel of each 2 x 2 block. Returns the final direction flag: the blurred image is in textures[0]
// when true, textures[1] when false.
bool blurBrightPart(Shader& blurShader, GLuint quadVao, GLuint brightTexture, const GLuint framebuffers[2],
                    const GLuint textures[2], BloomQuality quality = BloomQuality::Full);
// Scene on unit 0, bloom on unit 1, one full-screen quad into the bound framebuffer.
void compositeScene(Shader& compositeShader, GLuint quadVao, GLuint sceneTexture, GLuint bloomTexture);
