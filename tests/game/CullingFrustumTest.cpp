// The frustum F8 culls against, taken from the camera.
#include "game/Camera.h"
#include "game/CullingFrustum.h"
#include "scene/Culling.h"
#include "scene/InstanceOrder.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// F8 culls with what the player sees: the camera's own angle and aspect (here 60 degrees in a
// 16:9 frame, whose side edges stand 45.7 degrees off the axis) and its planes. A tiny sphere
// is culled exactly when it lies outside the volume the projection shows.
TEST(CullingFrustum, CullsExactlyWhatIsOffScreen) {
    Camera camera(60.0, 1280.0 / 720.0, 0.1, 45.0, false);
    camera.position = vec3(1, 2, 3);
    camera.yaw = 200.0f;
    camera.pitch = -25.0f;
    camera.updateVectors();
    const Frustum culling = cullingFrustum(camera);
    const Frustum view = frustumFromViewProjection(camera.getViewProjectionMatrix());
    const Sphere dot(vec3(0), 1e-3f);
    int inside = 0;
    int compared = 0;
    for (float a = -80.0f; a <= 80.0f; a += 1.0f) {     // across, degrees off the axis
        for (float b = -50.0f; b <= 50.0f; b += 2.5f) { // up and down
            for (float d : {0.05f, 5.0f, 44.0f, 46.0f}) {
                const vec3 at = camera.position + d * (camera.front + std::tan(glm::radians(a)) * camera.right +
                                                       std::tan(glm::radians(b)) * camera.up);
                const mat4 placed = glm::translate(mat4(1.0f), at);
                const bool onScreen = dot.isOnFrustum(view, placed, vec3(1));
                // Right at an edge the two plane sets may round apart.
                const float edge = std::min(std::abs(std::abs(a) - 45.7f), std::abs(std::abs(b) - 30.0f));
                if (edge < 0.3f)
                    continue;
                ++compared;
                inside += onScreen;
                EXPECT_EQ(dot.isOnFrustum(culling, placed, vec3(1)), onScreen) << a << " " << b << " " << d;
            }
        }
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(compared - inside, 100);

    // A window that is wider than the settings asked for: the aspect follows it.
    camera.setAspect(2.0);
    const Sphere atTheEdge(camera.position + 10.0f * camera.front + 10.0f * std::tan(glm::radians(48.0f)) * camera.right,
                           0.01f);
    EXPECT_TRUE(atTheEdge.isOnFrustum(cullingFrustum(camera), mat4(1.0f), vec3(1)));
}

} // namespace
