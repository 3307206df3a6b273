// The render targets of a frame: the HDR framebuffer the scene is drawn into (lit colour and
// bright part, two attachments drawn together) and the two ping-pong framebuffers the bloom
// blur bounces between. With antialiasing the scene is drawn into multisampled renderbuffers
// and resolved into the two textures before bloom reads them.
#pragma once

#include <GL/glew.h>

struct HdrTargets {
    GLuint framebuffer = 0;              // single-sampled: what bloom and composite read
    GLuint sceneColorTexture = 0;        // attachment 0, RGB16F
    GLuint brightColorTexture = 0;       // attachment 1, RGB16F
    GLuint depthStencilRenderbuffer = 0; // depth 24, stencil 8 (multisampled with the colour)
    // Only with samples > 0: the scene is drawn here, then resolved into framebuffer.
    GLuint multisampleFramebuffer = 0;
    GLuint multisampleColorRenderbuffers[2] = {0, 0};
    int samples = 0;
    int width = 0;
    int height = 0;
    bool complete = false;

    // Where the scene pass draws.
    GLuint drawFramebuffer() const { return samples > 0 ? multisampleFramebuffer : framebuffer; }
};

struct PingPongTargets {
    GLuint framebuffers[2] = {0, 0};
    GLuint textures[2] = {0, 0}; // RGBA16F, texture i is framebuffer i's attachment 0
    bool complete = false;
};

// The most samples the driver draws (GL_MAX_SAMPLES), when wanted is more.
int supportedSamples(int wanted);
// Leaves the framebuffer the scene draws into bound. samples 0 is a single-sampled target;
// more asks for at least that many (at most supportedSamples). An incomplete
// framebuffer is reported; complete says whether the frame can be drawn at all.
HdrTargets createHdrFramebuffer(int width, int height, int samples = 0);
// Averages the samples of both attachments into the textures (nothing to do single-sampled).
// Leaves the single-sampled framebuffer bound for reading and drawing.
void resolveHdrFramebuffer(const HdrTargets& target);
// Leaves ping-pong framebuffer 1 bound.
PingPongTargets createPingPongFramebuffers(int width, int height);
// Renderbuffers, scene texture, bright texture, then the framebuffers.
void destroyHdrFramebuffer(HdrTargets& target);
void destroyPingPongFramebuffers(PingPongTargets& pair);
