// What the game hands the renderer, without a GPU: F8's culling decisions and the counts line,
// and what shutdown releases.
#include "game/Camera.h"
#include "game/Game.h"
#include "game/GameObject.h"
#include "physics/World.h"
#include "scene/Model.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A unit cube is all culling needs: its sphere comes from the vertices. CTest runs the tests
// of this program in parallel processes, so each process writes a cube of its own.
fs::path writeCube()
{
    const fs::path dir = fs::path(MURK_BINARY_DIR) / "test-scratch" / "game" / ("FrameView." + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream obj(dir / "cube.obj");
    obj << "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
           "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
           "f 1 2 3 4\nf 5 6 7 8\nf 1 2 6 5\nf 4 3 7 8\nf 1 4 8 5\nf 2 3 7 6\n";
    return dir;
}

class FrameViewTest : public ::testing::Test {
protected:
    FrameViewTest() : camera(60.0, 4.0 / 3.0, 0.1, 45.0, true)
    {
        game.camera = &camera;
        camera.setPosition(vec3(0.0f)); // looking down -z
    }
    ~FrameViewTest() override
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
    FrameView lastFrame;
};

TEST_F(FrameViewTest, CullingCountsWhatIsTestedAndWhatIsInView)
{
    const GameObject* ahead = place(vec3(0.0f, 0.0f, -10.0f));
    place(vec3(0.0f, 0.0f, 10.0f));   // behind
    place(vec3(0.0f, 0.0f, -100.0f)); // beyond the far plane
    place(vec3(40.0f, 0.0f, -10.0f)); // far off to the side
    const GameObject* grazing = place(vec3(0.0f, 0.0f, 0.5f)); // behind, but its sphere reaches the near plane

    game.view.cullingEnabled = true;
    EXPECT_EQ(drawAndCapture(), "Total object count: 5; Displayed object count: 2\n");
    // The renderer is handed exactly those, in the level's order.
    EXPECT_EQ(lastFrame.objects, (std::vector<const GameObject*>{ahead, grazing}));
    // Every frame, not only when the numbers change.
    EXPECT_EQ(drawAndCapture(), "Total object count: 5; Displayed object count: 2\n");

    camera.yaw += 180.0f;
    camera.updateVectors();
    EXPECT_EQ(drawAndCapture(), "Total object count: 5; Displayed object count: 2\n");
}

TEST_F(FrameViewTest, NothingIsPrintedWithCullingOffOrWithoutObjects)
{
    place(vec3(0.0f, 0.0f, 10.0f));
    game.view.cullingEnabled = false;
    EXPECT_EQ(drawAndCapture(), "");
    EXPECT_EQ(lastFrame.objects.size(), 1u); // without F8 everything is handed over

    game.level.objects.clear();
    game.view.cullingEnabled = true;
    EXPECT_EQ(drawAndCapture(), "Total object count: 0; Displayed object count: 0\n");
}

TEST_F(FrameViewTest, ShutdownReleasesTheGroundPlaneAndEmptiesTheListsButDeletesNoObject)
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
