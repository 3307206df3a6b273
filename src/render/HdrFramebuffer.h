// The render targets of a frame: the HDR framebuffer the scene is drawn into (lit colour and
// bright part, two attachments drawn together) and the two ping-pong framebuffers the bloom
// blur bounces between. All are the window's framebuffer size, made once at start-up.
#pragma once

#include <GL/glew.h>

struct HdrTargets {
    GLuint framebuffer = 0;
    GLuint sceneColorTexture = 0;        // attachment 0, RGB16F
    GLuint brightColorTexture = 0;       // attachment 1, RGB16F
    GLuint depthStencilRenderbuffer = 0; // depth 24, stencil 8
    bool complete = false;
};

struct PingPongTargets {
    GLuint framebuffers[2] = {0, 0};
    GLuint textures[2] = {0, 0}; // RGBA16F, texture i is framebuffer i's attachment 0
    bool complete = false;
};

// Leaves the HDR framebuffer bound. An incomplete framebuffer is reported; complete says
// whether the frame can be drawn at all.
HdrTargets createHdrFramebuffer(int width, int height);
// Leaves ping-pong framebuffer 1 bound.
PingPongTargets createPingPongFramebuffers(int width, int height);
// Renderbuffer, scene texture, bright texture, then the framebuffer.
void destroyHdrFramebuffer(HdrTargets& target);
