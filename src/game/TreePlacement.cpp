#include "game/TreePlacement.h"

#include "core/Random.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

// The rule is a float square root below 3.0. A squared distance of 9 or more can never give
// that, so the root is only taken for the rare close candidate and the answer is exactly the
// rule's. The scan stays linear in the trees placed: cheap enough for 600.
bool crowded(float x, float z, const std::vector<vec3>& trees)
{
    for (const vec3& p : trees) {
        const double dx = static_cast<double>(x) - p.x;
        const double dy = -1.0 - p.y;
        const double dz = static_cast<double>(z) - p.z;
        const double squared = dx * dx + dy * dy + dz * dz;
        if (squared >= 9.0)
            continue;
        if (static_cast<float>(std::sqrt(squared)) < MinTreeDistance)
            return true;
    }
    return false;
}

TreeLayout placeTrees(const SpawnArea& area, int treeCount, core::Random& random)
{
    TreeLayout layout;
    layout.positions.reserve(treeCount);
    layout.instanceMatrices.reserve(treeCount);
    layout.normalMatrices.reserve(treeCount);
    for (int i = 0; i < treeCount; ++i) {
        float x = area.randomCoordinate(random);
        float z = area.randomCoordinate(random);
        if (!layout.positions.empty()) {
            do {
                x = area.randomCoordinate(random);
                z = area.randomCoordinate(random);
            } while (crowded(x, z, layout.positions));
        }
        const vec3 position(x, -1.0f, z);
        layout.positions.push_back(position);

        const float angle = static_cast<float>(std::acos(random.fraction()));
        const float sx = static_cast<float>(random.fraction() - 0.3 + 1.2);
        const float sy = static_cast<float>(random.fraction() - 0.3 + 1.8);
        const float sz = static_cast<float>(random.fraction() - 0.3 + 1.2);
        mat4 m = glm::translate(mat4(1.0f), position);
        m = glm::scale(m, vec3(sx, sy, sz));
        m = glm::rotate(m, angle, vec3(0.0f, 1.0f, 0.0f));
        layout.instanceMatrices.push_back(m);
        layout.normalMatrices.push_back(normalMatrix(m));
    }
    return layout;
}
