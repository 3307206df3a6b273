// What the game hands the renderer, without a GPU: the values it copies out of the level, F8's
// culling decisions and the counts line, the F9 lines, and what shutdown releases.
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "physics/World.h"
#include "scene/Model.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A unit cube is all culling needs: its sphere comes from the vertices. CTest runs the tests
// of this program in parallel processes, so each process writes a cube of its own.
fs::path writeCube()
{
    const fs::path dir = fs::path(MURK_BINARY_DIR) / "test-scratch" / "game" / ("FrameDescription." + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream obj(dir / "cube.obj");
    obj << "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
           "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
           "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 4 3 7 8\nf 1 4 8 5\nf 2 3 7 6\n";
    return dir;
}

class FrameDescriptionTest : public ::testing::Test {
protected:
    FrameDescriptionTest() : camera(60.0, 4.0 / 3.0, 0.1, 45.0, true)
    {
        game.camera = &camera;
        camera.setPosition(vec3(0.0f)); // looking down -z
    }
    ~FrameDescriptionTest() override
    {
        std::error_code ignored;
        fs::remove_all(cubeDir, ignored);
    }

    GameObject* place(vec3 at)
    {
        models.push_back(std::make_unique<Model>(cubeDir.string() + "/", "cube.obj", Surface::Pbr));
        models.back()->setModelMatrix(glm::translate(mat4(1.0f), at));
        objects.push_back(std::make_unique<GameObject>(models.back().get()));
        game.level.objects.push_back(objects.back().get());
        return objects.back().get();
    }

    // The models of the listed objects, in the frame's order.
    std::vector<const Model*> drawnModels() const
    {
        std::vector<const Model*> drawn;
        for (const DrawnObject& object : lastFrame.objects)
            drawn.push_back(object.model);
        return drawn;
    }

    std::string drawAndCapture()
    {
        ::testing::internal::CaptureStdout();
        lastFrame = game.describeFrame();
        return ::testing::internal::GetCapturedStdout();
    }

    const fs::path cubeDir = writeCube();
    Camera camera;
    Game game;
    std::vector<std::unique_ptr<Model>> models;
    std::vector<std::unique_ptr<GameObject>> objects;
    FrameDescription lastFrame;
};

TEST_F(FrameDescriptionTest, CullingCountsWhatIsTestedAndWhatIsInView)
{
    const GameObject* ahead = place(vec3(0.0f, 0.0f, -10.0f));
    place(vec3(0.0f, 0.0f, 10.0f));   // behind
    place(vec3(0.0f, 0.0f, -100.0f)); // beyond the far plane
    place(vec3(40.0f, 0.0f, -10.0f)); // far off to the side
    const GameObject* grazing = place(vec3(0.0f, 0.0f, 0.5f)); // behind, but its sphere reaches the near plane
    // No model: nothing to draw, but it passes the culling like any object without bounds.
    objects.push_back(std::make_unique<GameObject>());
    game.level.objects.push_back(objects.back().get());

    game.view.cullingEnabled = true;
    EXPECT_EQ(drawAndCapture(), "Total object count: 6; Displayed object count: 3\n");
    // The renderer is handed exactly those with a model, in the level's order.
    EXPECT_EQ(drawnModels(), (std::vector<const Model*>{ahead->model, grazing->model}));
    // Every frame, not only when the numbers change.
    EXPECT_EQ(drawAndCapture(), "Total object count: 6; Displayed object count: 3\n");

    camera.yaw += 180.0f;
    camera.updateVectors();
    EXPECT_EQ(drawAndCapture(), "Total object count: 6; Displayed object count: 3\n");
}

TEST_F(FrameDescriptionTest, NothingIsPrintedWithCullingOffOrWithoutObjects)
{
    place(vec3(0.0f, 0.0f, 10.0f));
    game.view.cullingEnabled = false;
    EXPECT_EQ(drawAndCapture(), "");
    EXPECT_EQ(lastFrame.objects.size(), 1u); // without F8 everything is handed over

    game.level.objects.clear();
    game.view.cullingEnabled = true;
    EXPECT_EQ(drawAndCapture(), "Total object count: 0; Displayed object count: 0\n");
}

// The renderer draws what the objects were at the update, whatever happens to them after.
TEST_F(FrameDescriptionTest, ObjectsAreCopiedWithTheirPlaceAndBoundsInTheLevelsOrder)
{
    const GameObject* first = place(vec3(1.0f, 2.0f, -3.0f));
    const GameObject* second = place(vec3(-4.0f, 0.0f, -6.0f));
    game.view.cullingEnabled = false;
    drawAndCapture();
    const mat4 firstPlace = first->model->modelMatrix;
    first->model->setModelMatrix(mat4(1.0f));

    ASSERT_EQ(drawnModels(), (std::vector<const Model*>{first->model, second->model}));
    EXPECT_EQ(lastFrame.objects[0].modelMatrix, firstPlace);
    EXPECT_EQ(lastFrame.objects[1].modelMatrix, second->model->modelMatrix);
    for (std::size_t i = 0; i < 2; ++i) {
        const GameObject& object = *game.level.objects[i];
        ASSERT_TRUE(lastFrame.objects[i].bounds.has_value());
        EXPECT_EQ(lastFrame.objects[i].bounds->center, object.boundingVolume->center);
        EXPECT_EQ(lastFrame.objects[i].bounds->radius, object.boundingVolume->radius);
    }
}

// Each live burst's specks as its last update laid them out; a released burst has none.
TEST_F(FrameDescriptionTest, BurstsAreCopiedAndReleasedOnesLeftOut)
{
    ParticleEmitter live(vec3(0.0f, 0.0f, -3.0f));
    live.update(1.0f / 60, camera.getPosition());
    ParticleEmitter released(vec3(0.0f));
    released.release();
    game.level.particleEmitters = {&released, &live};

    drawAndCapture();
    ASSERT_EQ(lastFrame.particles.size(), 1u);
    const ParticleBurst& burst = lastFrame.particles.front();
    ASSERT_GT(live.count(), 0);
    EXPECT_EQ(burst.count(), live.count());
    EXPECT_EQ(burst.positions, std::vector<float>(live.positionData(), live.positionData() + 4 * live.count()));
    EXPECT_EQ(burst.colors,
              std::vector<std::uint8_t>(live.colorData(), live.colorData() + 4 * live.count()));
    game.level.particleEmitters.clear();
}

// F9: the world's outlines as lines of the frame; none, and no overlay, when it is off or
// there is no world.
TEST_F(FrameDescriptionTest, TheWorldsOutlinesAreListedOnlyUnderF9)
{
    physics::World world;
    world.createStatic({quat(1.0f, 0.0f, 0.0f, 0.0f), vec3(0.0f)}, physics::Geometry::box(vec3(0.5f)),
                       {0.5f, 0.5f, 0.5f}, "stone");
    std::vector<physics::World::DebugLine> outline;
    world.collectDebugLines(outline);
    ASSERT_FALSE(outline.empty());

    game.view.physicsDebugDraw = true;
    drawAndCapture();
    EXPECT_FALSE(lastFrame.physicsDebug) << "no world to outline";

    game.scene = &world;
    drawAndCapture();
    EXPECT_TRUE(lastFrame.physicsDebug);
    ASSERT_EQ(lastFrame.debugLines.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(lastFrame.debugLines[i].from, outline[i].from) << i;
        EXPECT_EQ(lastFrame.debugLines[i].to, outline[i].to) << i;
        EXPECT_EQ(lastFrame.debugLines[i].color, outline[i].color) << i;
    }

    game.togglePhysicsDebug();
    drawAndCapture();
    EXPECT_FALSE(lastFrame.physicsDebug);
    EXPECT_TRUE(lastFrame.debugLines.empty());
    game.scene = nullptr;
}

TEST_F(FrameDescriptionTest, ShutdownReleasesTheGroundPlaneAndEmptiesTheListsButDeletesNoObject)
{
    physics::World world;
    game.scene = &world;
    game.level.groundPlane = world.createStatic({}, physics::Geometry::plane(), {0.5f, 0.5f, 0.5f}, "pxground");
    GameObject* kept = place(vec3(0.0f));
    game.level.treeBoxes.push_back(kept);
    const std::size_t actorsBefore = world.actorCount();
    const int liveBefore = GameObject::liveCount();

    game.destroy();

    EXPECT_EQ(game.level.groundPlane, nullptr);
    EXPECT_EQ(world.actorCount(), actorsBefore - 1);
    EXPECT_EQ(game.level.objects.capacity(), 0u);
    EXPECT_EQ(game.level.treeBoxes.capacity(), 0u);
    EXPECT_EQ(game.level.particleEmitters.capacity(), 0u);
    EXPECT_EQ(GameObject::liveCount(), liveBefore);
    game.scene = nullptr;
}

} // namespace
