/*
 * Allocates, resolves and frees the offscreen targets a frame is drawn through. Creation builds
 * the single-sampled framebuffer with its two colour textures first and, when samples are asked
 * for, a multisampled framebuffer beside it; resolving copies the second into the first. The
 * helpers act on whatever object is currently bound, so the order of the binds decides which
 * framebuffer gets an attachment or is checked. The structs hold plain GL names with no
 * destructor, so each created target has to be handed to its destroy function while the context is
 * current.
 */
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
    // Null data only reserves the storage: the texels are undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // The default minification filter expects mipmaps. Only level 0 exists here, so without this
    // line the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint createRenderbuffer(GLenum format, int samples, int width, int height)
{
    GLuint renderbuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // All attachments of one framebuffer need the same sample count, so colour and depth both come
    // through here with the same samples value.
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return renderbuffer;
}

bool reportIfIncomplete()
{
    // Checks the framebuffer bound at the moment, so callers bind and attach first. The status is
    // printed in decimal: GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, 0x8CD6, reads as 36054.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        core::printLine("Framebuffer error: " + std::to_string(status));
    return status == GL_FRAMEBUFFER_COMPLETE;
}

constexpr GLenum BothAttachments[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};

} // namespace

int supportedSamples(int wanted)
{
    // Stays 0 if the query fails, which turns any positive wish into a single-sampled target. With
    // a limit of 4, a wish for 8 gives 4 and a wish for 2 stays 2.
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    return wanted > most ? most : wanted;
}

HdrTargets createHdrFramebuffer(int width, int height, int samples)
{
    HdrTargets target;
    // A negative count becomes 0 here, so every later test of samples > 0, drawFramebuffer's
    // included, agrees on which framebuffers exist.
    target.samples = samples > 0 ? samples : 0;
    target.width = width;
    target.height = height;
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);

    target.sceneColorTexture = createColorTexture(GL_RGB16F, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.sceneColorTexture, 0);
    target.brightColorTexture = createColorTexture(GL_RGB16F, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, target.brightColorTexture, 0);
    // A new framebuffer object draws to attachment 0 alone. The setting belongs to the
    // framebuffer, so the multisampled one needs its own call below.
    glDrawBuffers(2, BothAttachments);
    // Colour the driver could not allocate (a window larger than its textures) fails the target
    // whatever follows; allocating the depth as well, as large again, would only delay saying so.
    target.complete = reportIfIncomplete();
    // The names made so far go back to the caller, and destroyHdrFramebuffer frees them; the
    // others are still 0.
    if (!target.complete)
        return target;

    if (target.samples > 0) {
        // The resolved textures need no depth; the multisampled colour and depth go together.
        glGenFramebuffers(1, &target.multisampleFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.multisampleFramebuffer);
        for (int i = 0; i < 2; ++i) {
            target.multisampleColorRenderbuffers[i] = createRenderbuffer(GL_RGB16F, target.samples, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, BothAttachments[i], GL_RENDERBUFFER,
                                      target.multisampleColorRenderbuffers[i]);
        }
        glDrawBuffers(2, BothAttachments);
    }
    // Lands on the framebuffer bound last: the multisampled one if it was made, otherwise the
    // single-sampled one. Either way that is where the scene is drawn and depth-tested.
    target.depthStencilRenderbuffer = createRenderbuffer(GL_DEPTH24_STENCIL8, target.samples, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depthStencilRenderbuffer);
    // Replaces the earlier answer, which covered colour only. The framebuffer the scene draws into
    // is now judged with its depth attached.
    target.complete = reportIfIncomplete();
    return target;
}

void resolveHdrFramebuffer(const HdrTargets& target)
{
    if (target.samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.multisampleFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
        // One blit per attachment: a blit reads one buffer.
        for (GLenum attachment : BothAttachments) {
            glReadBuffer(attachment);
            glDrawBuffer(attachment);
            // Source and destination rectangles are the same size because a multisampled blit
            // cannot scale.
            glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The loop left attachment 1 as the only draw buffer of the single-sampled framebuffer and
        // as the read buffer of the multisampled one. Both settings persist in those objects, so
        // they are put back for the next user.
        glDrawBuffers(2, BothAttachments);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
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
        // The check stands on the left so that it runs, and reports, for the second framebuffer
        // even when the first has failed.
        pair.complete = reportIfIncomplete() && pair.complete;
    }
    return pair;
}

void destroyHdrFramebuffer(HdrTargets& target)
{
    // GL ignores the name 0 in deletes, so a single-sampled or half-built target goes through the
    // same calls.
    glDeleteRenderbuffers(1, &target.depthStencilRenderbuffer);
    glDeleteRenderbuffers(2, target.multisampleColorRenderbuffers);
    glDeleteTextures(1, &target.sceneColorTexture);
    glDeleteTextures(1, &target.brightColorTexture);
    glDeleteFramebuffers(1, &target.multisampleFramebuffer);
    glDeleteFramebuffers(1, &target.framebuffer);
    // Back to zeroed names, so destroying the target again does nothing and complete reads false.
    target = HdrTargets{};
}

void destroyPingPongFramebuffers(PingPongTargets& pair)
{
    glDeleteTextures(2, pair.textures);
    glDeleteFramebuffers(2, pair.framebuffers);
    pair = PingPongTargets{};
}
