/*
 * Blurs the bright image by drawing a quad back and forth between two framebuffers, then draws
 * scene and glow together. The blur's returned flag tells the caller which texture to hand to the
 * composite.
 */
#include "render/BloomPass.h"

#include "render/FilledPolygons.h"
#include "render/Shader.h"

bool blurBrightPart(Shader& blurShader, GLuint quadVao, GLuint brightTexture, const GLuint framebuffers[2],
                    const GLuint textures[2], BloomQuality quality)
{
    const FilledPolygons filled;
    blurShader.use();
    // The composite leaves unit 1 active; the blur's sampler reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    bool horizontal = true;
    bool first = true;
    const bool half = quality == BloomQuality::Half;
    const int passes = half ? HalfResolutionBlurPasses : BloomBlurPasses;
    for (int pass = 0; pass < passes; ++pass) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[horizontal ? 1 : 0]);
        blurShader.setUniform("horizontal", horizontal ? 1 : 0);
        blurShader.setUniform("sourceStride", half && first ? 2 : 1);
        // Flipped before the source is picked, so the index names the texture the previous pass
        // wrote: pass 1 draws into framebuffer 0 and reads textures[1], which pass 0 filled.
        horizontal = !horizontal;
        // The first pass reads this frame's bright part, so nothing of the last frame leaks in.
        glBindTexture(GL_TEXTURE_2D, first ? brightTexture : textures[horizontal ? 1 : 0]);
        first = false;
        glBindVertexArray(quadVao);
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    // Both pass counts are even, so the flag comes back true, the last pass having drawn into
    // framebuffer 0.
    return horizontal;
}

void compositeScene(Shader& compositeShader, GLuint quadVao, GLuint sceneTexture, GLuint bloomTexture)
{
    const FilledPolygons filled;
    compositeShader.use();
    glBindVertexArray(quadVao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomTexture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
}
