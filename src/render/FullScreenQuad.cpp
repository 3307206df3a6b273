/*
 * Uploads six fixed vertices once and records their layout in a vertex array, so a later draw
 * needs only that array bound and six vertices drawn as triangles.
 */
#include "render/FullScreenQuad.h"

#include <array>

FullScreenQuad::FullScreenQuad()
{
    // x, y, u, v
    static constexpr std::array<float, 24> Vertices = {
        -1.0f, 1.0f, 0.0f, 1.0f, -1.0f, -1.0f, 0.0f, 0.0f, 1.0f, -1.0f, 1.0f, 0.0f,
        -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  -1.0f, 1.0f, 0.0f, 1.0f, 1.0f,  1.0f, 1.0f,
    };
    vao_ = gl::makeVertexArray();
    vbo_ = gl::makeBuffer();
    // Must precede the attribute calls below, which store their settings in the bound vertex
    // array.
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(Vertices), Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
}
