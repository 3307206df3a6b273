// What the game hands the renderer, without a GPU: F8's culling decisions and the counts line,
// and what shutdown releases.
#include "GameFixture.h"

#include "game/GameObject.h"
#include "scene/Model.h"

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

// Far from the level, whose objects are then never in view: what is seen is the test's own.
constexpr vec3 Away{1000.0f, 0.0f, 0.0f};

class FrameViewTest : public GameTest {
protected:
    FrameViewTest()
    {
        camera = Camera(60.0, 4.0 / 3.0, 0.1, 45.0, true);
        initSmall();
        camera.setPosition(Away); // looking down -z
        levelObjects = game->level().objects.size();
    }
    ~FrameViewTest() override
    {
        std::error_code ignored;
        fs::remove_all(cubeDir, ignored);
    }

    // A cube of the test's own, at `at` from where the camera stands.
    GameObject* place(vec3 at)
    {
        models.push_back(std::make_unique<Model>(cubeDir.string() + "/", "cube.obj", Surface::Pbr));
        models.back()->setModelMatrix(glm::translate(mat4(1.0f), Away + at));
        objects.push_back(std::make_unique<GameObject>(models.back().get()));
        game->addObject(objects.back().get(), Away + at, physics::Geometry::box(vec3(0.5f)), "cube", false);
        return objects.back().get();
    }

    std::string drawAndCapture()
    {
        ::testing::internal::CaptureStdout();
        lastFrame = game->describeFrame();
        return ::testing::internal::GetCapturedStdout();
    }
    std::string counts(std::size_t shown) const
    {
        return "Total object count: " + std::to_string(levelObjects + objects.size()) +
               "; Displayed object count: " + std::to_string(shown) + "\n";
    }

    const fs::path cubeDir = writeCube();
    std::size_t levelObjects = 0;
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

    game->toggleCulling();
    ASSERT_TRUE(game->view().cullingEnabled);
    EXPECT_EQ(drawAndCapture(), counts(2));
    // The renderer is handed exactly those, in the level's order.
    EXPECT_EQ(lastFrame.objects, (std::vector<const GameObject*>{ahead, grazing}));
    // Every frame, not only when the numbers change.
    EXPECT_EQ(drawAndCapture(), counts(2));

    camera.yaw += 180.0f;
    camera.updateVectors();
    EXPECT_EQ(drawAndCapture(), counts(2));
}

TEST_F(FrameViewTest, NothingIsPrintedWithCullingOffAndTheCountsWithNothingInView)
{
    place(vec3(0.0f, 0.0f, 10.0f));
    ASSERT_FALSE(game->view().cullingEnabled);
    EXPECT_EQ(drawAndCapture(), "");
    EXPECT_EQ(lastFrame.objects.size(), levelObjects + 1); // without F8 everything is handed over

    game->toggleCulling();
    EXPECT_EQ(drawAndCapture(), counts(0));
    EXPECT_TRUE(lastFrame.objects.empty());
}

// The game goes before the world: it takes its catch plane out, and deletes the level's
// objects but none it does not own.
TEST_F(FrameViewTest, ShutdownReleasesTheGroundPlaneAndDeletesOnlyTheLevelsObjects)
{
    GameObject* kept = place(vec3(0.0f));
    const std::size_t actorsBefore = world.actorCount();
    const int liveBefore = GameObject::liveCount();
    const std::size_t owned = game->level().ownedObjects.size();

    game.reset();

    EXPECT_EQ(world.actorCount(), actorsBefore - 1);
    EXPECT_EQ(GameObject::liveCount(), liveBefore - static_cast<int>(owned));
    EXPECT_NE(kept->staticActor, nullptr);
}

} // namespace
