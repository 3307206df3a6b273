// Bullet's debug drawer, pointed at a list of line segments instead of a screen: the overlay
// draws them later with GL on the main thread.
#pragma once

#include "physics/World.h"

#include <LinearMath/btIDebugDraw.h>

#include <vector>

namespace physics {

class DebugLineCollector final : public btIDebugDraw {
public:
    explicit DebugLineCollector(std::vector<World::DebugLine>& out) : out_(out) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { mode_ = mode; }
    int getDebugMode() const override { return mode_; }

private:
    std::vector<World::DebugLine>& out_;
    int mode_ = DBG_DrawWireframe;
};

} // namespace physics
