/*
 * Builds the bloom's shrinking textures and blurs the bright image through them. Creation pairs
 * each texture with a framebuffer, and a run draws a quad into one level while sampling its
 * neighbour, first downwards, then upwards with blending. No draw samples the texture it writes.
 * The targets own GL names, so creation, runs and destruction need the same GL context.
 */
#include "render/BloomChain.h"

#include "core/Log.h"
#include "render/FilledPolygons.h"
#include "render/Shader.h"

#include <algorithm>
#include <string>

namespace {

// Linear filtering: the down and up passes merge texels in each fetch.
GLuint createLevelTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void drawLevel(const BloomChainTargets& chain, int level, GLuint source, GLuint quadVao)
{
    glBindFramebuffer(GL_FRAMEBUFFER, chain.framebuffers[level]);
    glViewport(0, 0, chain.widths[level], chain.heights[level]);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

} // namespace

BloomChainTargets createBloomChain(int sceneWidth, int sceneHeight)
{
    BloomChainTargets chain;
    glGenFramebuffers(BloomChainLevels, chain.framebuffers);
    chain.complete = true;
    int width = sceneWidth;
    int height = sceneHeight;
    for (int level = 0; level < BloomChainLevels; ++level) {
        // Rounding up keeps the last column of an odd size: 1921 gives 961, 481, 241. A width of 1
        // stays 1.
        width = std::max(1, (width + 1) / 2);
        height = std::max(1, (height + 1) / 2);
        chain.widths[level] = width;
        chain.heights[level] = height;
        glBindFramebuffer(GL_FRAMEBUFFER, chain.framebuffers[level]);
        chain.textures[level] = createLevelTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, chain.textures[level], 0);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete level only clears the flag; the loop goes on, so destroyBloomChain still
        // gets a full set of names.
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            core::printLine("Framebuffer error: " + std::to_string(status));
            chain.complete = false;
        }
    }
    return chain;
}

void destroyBloomChain(BloomChainTargets& chain)
{
    glDeleteTextures(BloomChainLevels, chain.textures);
    glDeleteFramebuffers(BloomChainLevels, chain.framebuffers);
    // Zeroed names make a second call harmless, since GL ignores name 0 when deleting.
    chain = BloomChainTargets{};
}

void runBloomChain(const BloomChainPrograms& programs, GLuint quadVao, GLuint brightTexture,
                   const BloomChainTargets& chain)
{
    const FilledPolygons filled;
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    programs.firstDown.use();
    drawLevel(chain, 0, brightTexture, quadVao);
    programs.down.use();
    for (int level = 1; level < BloomChainLevels; ++level)
        drawLevel(chain, level, chain.textures[level - 1], quadVao);

    programs.up.use();
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendColor(0.0f, 0.0f, 0.0f, BloomChainUpWeight);
    // Each upward draw keeps 0.45 of the level and adds 0.55 of the smaller one. With three
    // levels, level 0 ends as 0.45 of itself, 0.2475 of level 1 and 0.3025 of level 2, which sum
    // to 1, so overall brightness holds.
    glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    // Starts at the second smallest level, as the smallest has nothing below it to blend in.
    for (int level = BloomChainLevels - 2; level >= 0; --level)
        drawLevel(chain, level, chain.textures[level + 1], quadVao);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}
