// F9: every collision shape of the physics world as coloured lines over the scene, so a
// tree box or a stone that does not match its model shows at once. The game lists the lines.
#pragma once

#include "core/Math.h"
#include "render/GlObjects.h"
#include "render/Shader.h"
#include "scene/FrameDescription.h"

#include <vector>

class PhysicsDebugOverlay {
public:
    // Needs a current context.
    PhysicsDebugOverlay();
    PhysicsDebugOverlay(const PhysicsDebugOverlay&) = delete;
    PhysicsDebugOverlay& operator=(const PhysicsDebugOverlay&) = delete;

    // Draws the given segments through depth, into the bound framebuffer. Leaves the depth
    // test as it found it and no vertex array bound.
    void draw(const std::vector<DebugLine>& lines, const mat4& viewProjection);

private:
    Shader shader_;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    std::vector<float> vertices_; // reused every frame
};
