#include "render/HdrFramebuffer.h"

#include "core/Log.h"

#include <string>

namespace {

// Linear filtering lets the blur merge taps; clamping keeps it from wrapping at the edges.
GLuint createColorTexture(GLint internalFormat, int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool reportIfIncomplete()
{
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        core::printLine("Framebuffer error: " + std::to_string(status));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

} // namespace

HdrTargets createHdrFramebuffer(int width, int height)
{
    HdrTargets target;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);

    target.sceneColorTexture = createColorTexture(GL_RGB16F, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.sceneColorTexture, 0);
    target.brightColorTexture = createColorTexture(GL_RGB16F, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, target.brightColorTexture, 0);
    const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, attachments);

    glGenRenderbuffers(1, &target.depthStencilRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencilRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depthStencilRenderbuffer);
    target.complete = reportIfIncomplete();
    return target;
}

PingPongTargets createPingPongFramebuffers(int width, int height)
{
    PingPongTargets pair;
    glGenFramebuffers(2, pair.framebuffers);
    pair.complete = true;
    for (int i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_FRAMEBUFFER, pair.framebuffers[i]);
        pair.textures[i] = createColorTexture(GL_RGBA16F, width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pair.textures[i], 0);
        pair.complete = reportIfIncomplete() && pair.complete;
    }
    return pair;
}

void destroyHdrFramebuffer(HdrTargets& target)
{
    glDeleteRenderbuffers(1, &target.depthStencilRenderbuffer);
    glDeleteTextures(1, &target.sceneColorTexture);
    glDeleteTextures(1, &target.brightColorTexture);
    glDeleteFramebuffers(1, &target.framebuffer);
    target = HdrTargets{};
}
