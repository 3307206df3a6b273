// Bloom: the bright part of the frame is blurred in six alternating passes between the two
// ping-pong framebuffers, then the composite puts scene and glow on the window.
#pragma once

#include <GL/glew.h>

class Shader;

inline constexpr int BloomBlurPasses = 6;

// Runs the passes on the active texture unit (unit 0 after the scene pass). Returns the final
// direction flag: the blurred image is in textures[0] when true, textures[1] when false.
bool blurBrightPart(Shader& blurShader, GLuint quadVao, GLuint brightTexture, const GLuint framebuffers[2],
                    const GLuint textures[2]);
// Scene on unit 0, bloom on unit 1, one full-screen quad into the bound framebuffer.
void compositeScene(Shader& compositeShader, GLuint quadVao, GLuint sceneTexture, GLuint bloomTexture);
