// Building one game's world. Every placement but the ground comes from the game's random
// sequence in a fixed order, so the first level after start-up is the same on every
// run and each later level continues the sequence.
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/Level.h"
#include "game/ParticleEmitter.h"
#include "game/SpawnArea.h"
#include "game/TreePlacement.h"
#include "physics/World.h"
#include "scene/Model.h"

#include <cmath>

// These are defaulted here because destroying the unique_ptr members needs the complete Model,
// GameObject and ParticleEmitter types, which the header only forward-declares.
Level::Level() = default;
Level::~Level() = default;
Level::Level(Level&&) noexcept = default;
Level& Level::operator=(Level&&) noexcept = default;

namespace {
const std::string ModelDirectory = "assets/models/";
}

// Fills level_ by appending, so it expects an empty level. The draws from random_ run in the order
// trees, small stones, large stones, backpack, grail; moving or adding one changes every later
// position.
void Game::loadLevel()
{
    const SpawnArea area(rules_.levelSize);
    // The returned raw pointer stays valid while ownedModels grows, because the vector moves only
    // the unique_ptr and not the model.
    const auto makeModel = [this](const char* file, Surface surface) {
        level_.ownedModels.push_back(std::make_unique<Model>(ModelDirectory, file, surface));
        return level_.ownedModels.back().get();
    };
    const auto makeObject = [this](Model* model) {
        level_.ownedObjects.push_back(model ? std::make_unique<GameObject>(model) : std::make_unique<GameObject>());
        return level_.ownedObjects.back().get();
    };

    // The catch plane: the plane's +x normal turned a quarter turn about z to face up.
    const float halfAngle = static_cast<float>(M_PI / 4.0);
    // A quaternion holds half the rotation angle, hence 45 degrees for a 90 degree turn: w and z
    // are both about 0.707, which takes (1, 0, 0) to (0, 1, 0).
    const physics::Transform planePose{quat(std::cos(halfAngle), 0.0f, 0.0f, std::sin(halfAngle)), vec3(0.0f, -20.0f, 0.0f)};
    level_.groundPlane = world_.createStatic(planePose, physics::Geometry::plane(), DefaultMaterial, "pxground");

    addObject(makeObject(makeModel("groundplane.obj", Surface::Pbr)), vec3(0.0f, -1.0f, 0.0f),
              physics::Geometry::box(vec3(rules_.levelSize, 0.001f, rules_.levelSize)), "ground", false);

    const physics::Geometry treeGeometry = physics::Geometry::box(vec3(0.5f, 5.0f, 0.5f));
    TreeLayout forest = placeTrees(area, rules_.treeCount, random_);
    const std::vector<vec3>& trees = forest.positions;
    // Only the matrices are moved out of forest; its positions are still read through trees below,
    // so they must stay in place.
    level_.ownedModels.push_back(std::make_unique<Model>(ModelDirectory, "tree.obj", Surface::Instanced, rules_.treeCount,
                                                        std::move(forest.instanceMatrices),
                                                        std::move(forest.normalMatrices)));
    Model* treeModel = level_.ownedModels.back().get();
    // The last tree's box belongs to the object that carries the instanced model.
    if (!trees.empty())
        addObject(makeObject(treeModel), trees.back(), treeGeometry, "tree", false);
    // Writing i + 1 < size keeps an empty forest out of the loop, where the unsigned size() - 1
    // would wrap to a huge number. With 3 trees it covers 0 and 1, as tree 2 has its box already.
    for (std::size_t i = 0; i + 1 < trees.size(); ++i)
        addObject(makeObject(nullptr), trees[i], treeGeometry, "treeBBox", false);

    const auto placeStone = [&](const char* file, float radius, const char* name) {
        GameObject* stone = makeObject(makeModel(file, Surface::Pbr));
        // Separate statements fix the draw order as x, then z; as arguments of one call their
        // order would be unspecified.
        const float sx = area.randomCoordinate(random_);
        const float sz = area.randomCoordinate(random_);
        addObject(stone, vec3(sx, -1.0f, sz), physics::Geometry::sphere(radius), name, true);
    };
    // Both divisions truncate: a stoneCount of 10 gives 20 / 3 = 6 small stones and 10 / 3 = 3
    // large ones.
    for (int i = 0; i < 2 * rules_.stoneCount / 3; ++i)
        placeStone("smallStone.obj", 0.5f, "stone");
    for (int i = 0; i < rules_.stoneCount / 3; ++i)
        placeStone("smallStone2.obj", 1.0f, "stone2");

    GameObject* backpack = makeObject(makeModel("backpack.obj", Surface::Textured));
    {
        const float bx = area.randomCoordinate(random_);
        const float bz = area.randomCoordinate(random_);
        addObject(backpack, vec3(bx, 0.5f, bz), physics::Geometry::box(vec3(1.0f)), "backpack", true);
    }
    GameObject* grail = makeObject(makeModel("holyGrail.obj", Surface::Pbr));
    {
        const float gx = area.randomCoordinate(random_);
        const float gz = area.randomCoordinate(random_);
        addObject(grail, vec3(gx, 0.3f, gz), physics::Geometry::box(vec3(0.5f)), "grail", true);
    }

    const int ghostCount = rules_.ghostCount();
    // Ghosts are only built here, without addObject or a position, since the spawn timer draws
    // their places later from its own sequence.
    for (int i = 0; i < ghostCount; ++i)
        level_.ghosts.push_back(makeObject(makeModel("ghost.obj", Surface::Glowing)));

    // The timers start last, once the level is filled. The ghost count is passed by value, so the
    // spawn thread need not read the vector.
    startGhostSpawnTimer(level_.ghosts.size());
    startGhostTeleportTimer();
}
