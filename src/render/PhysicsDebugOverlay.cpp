/*
 * Turns a list of coloured segments into one GL_LINES draw. The constructor fixes the vertex
 * layout once; draw flattens the segments into vertices_, refills the buffer and draws with the
 * depth test off, so lines behind geometry still show.
 */
#include "render/PhysicsDebugOverlay.h"

namespace {

const char* const LineVertex = R"(#version 430 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
uniform mat4 viewProjMatrix;
out vec3 lineColor;
void main()
{
    lineColor = color;
    gl_Position = viewProjMatrix * vec4(position, 1.0);
}
)";

// Lines stay out of the bloom: a glowing wireframe would hide the shapes it should show.
const char* const LineFragment = R"(#version 430 core
in vec3 lineColor;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;
void main()
{
    fragColor = vec4(lineColor, 1.0);
    brightColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

} // namespace

PhysicsDebugOverlay::PhysicsDebugOverlay()
    : shader_(InlineSources{}, LineVertex, LineFragment), vao_(gl::makeVertexArray()), vbo_(gl::makeBuffer())
{
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    // A vertex is six floats, position then colour: the stride is 24 bytes and the colour starts
    // at byte 12. The vertex array keeps this together with the buffer's name, so draw can refill
    // the buffer without setting it again.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

void PhysicsDebugOverlay::draw(const std::vector<DebugLine>& lines, const mat4& viewProjection)
{
    if (lines.empty())
        return;
    vertices_.clear();
    // Each segment becomes 12 floats, its colour repeated for both ends. The order must match the
    // layout set in the constructor.
    for (const auto& line : lines)
        for (const vec3& v : {line.from, line.color, line.to, line.color})
            vertices_.insert(vertices_.end(), {v.x, v.y, v.z});

    const GLboolean depthWasOn = glIsEnabled(GL_DEPTH_TEST);
    glDisable(GL_DEPTH_TEST);
    shader_.use();
    shader_.setUniform("viewProjMatrix", viewProjection);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glBindVertexArray(0);
    if (depthWasOn)
        glEnable(GL_DEPTH_TEST);
}
