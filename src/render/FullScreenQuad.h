// Two triangles over clip space, what the blur and the composite draw with: attribute 0
// position (vec2), 1 uv (vec2), stride 16 bytes.
#pragma once

#include "render/GlObjects.h"

class FullScreenQuad {
public:
    // Needs a current context; leaves the new vertex array bound.
    FullScreenQuad();
    GLuint vao() const { return vao_.get(); }

private:
    gl::Buffer vbo_;
    gl::VertexArray vao_;
};
