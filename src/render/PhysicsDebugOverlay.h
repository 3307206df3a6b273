// F9: every collision shape of the physics world as coloured lines over the scene, so a
// tree box or a stone that does not match its model shows at once.
#pragma once

#include "core/Math.h"
#include "physics/World.h"
#include "render/GlObjects.h"
#include "render/Shader.h"

#include <vector>

class PhysicsDebugOverlay {
public:
    // Needs a current context.
    PhysicsDebugOverlay();
    PhysicsDebugOverlay(const PhysicsDebugOverlay&) = delete;
    PhysicsDebugOverlay& operator=(const PhysicsDebugOverlay&) = delete;

    // Collects the world's lines and draws them.
    void draw(const physics::World& world, const mat4& viewProjection);
    // Draws the given segments through depth, into the bound framebuffer. Leaves the depth
    // test as it found it and no vertex array bound.
    void draw(const std::vector<physics::World::DebugLine>& lines, const mat4& viewProjection);

private:
    Shader shader_;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    std::vector<physics::World::DebugLine> lines_; // reused every frame
    std::vector<float> vertices_;
};
