// What the game hands the renderer, without a GPU: the values it copies out of the level, F8's
// culling decisions and the counts line, the F9 lines, and what shutdown releases.
#include "GameFixture.h"

#include "game/GameObject.h"
#include "game/ParticleEmitter.h"
#include "scene/Model.h"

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

// Far from the level, whose objects are then never in view: what is seen is the test's own.
constexpr vec3 Away{1000.0f, 0.0f, 0.0f};

class FrameDescriptionTest : public GameTest {
protected:
    FrameDescriptionTest()
    {
        camera = Camera(60.0, 4.0 / 3.0, 0.1, 45.0, true);
        initSmall();
        camera.setPosition(Away); // looking down -z
        levelObjects = game->level().objects.size();
    }
    ~FrameDescriptionTest() override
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

    // The models of the listed objects, in the frame's order.
    std::vector<const Model*> drawnModels() const
    {
        std::vector<const Model*> drawn;
        for (const DrawnObject& object : lastFrame.objects)
            drawn.push_back(object.model);
        return drawn;
    }
    // The same for the test's own objects, leaving out the level's.
    std::vector<const Model*> ownModelsDrawn() const
    {
        std::vector<const Model*> drawn;
        for (const DrawnObject& object : lastFrame.objects)
            for (const auto& model : models)
                if (object.model == model.get())
                    drawn.push_back(object.model);
        return drawn;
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
    game->addObject(objects.back().get(), Away + vec3(0.0f, 0.0f, -5.0f), physics::Geometry::box(vec3(0.5f)), "cube", false);

    game->toggleCulling();
    ASSERT_TRUE(game->view().cullingEnabled);
    EXPECT_EQ(drawAndCapture(), counts(3));
    // The renderer is handed exactly those with a model, in the level's order.
    EXPECT_EQ(drawnModels(), (std::vector<const Model*>{ahead->model, grazing->model}));
    // Every frame, not only when the numbers change.
    EXPECT_EQ(drawAndCapture(), counts(3));

    camera.yaw += 180.0f;
    camera.updateVectors();
    EXPECT_EQ(drawAndCapture(), counts(3));
}

TEST_F(FrameDescriptionTest, NothingIsPrintedWithCullingOffAndTheCountsWithNothingInView)
{
    place(vec3(0.0f, 0.0f, 10.0f));
    ASSERT_FALSE(game->view().cullingEnabled);
    EXPECT_EQ(drawAndCapture(), "");
    // Without F8 everything with a model is handed over.
    EXPECT_EQ(ownModelsDrawn().size(), 1u);
    EXPECT_GE(lastFrame.objects.size(), 2u);

    game->toggleCulling();
    EXPECT_EQ(drawAndCapture(), counts(0));
    EXPECT_TRUE(lastFrame.objects.empty());
}

// The renderer draws what the objects were at the update, whatever happens to them after.
TEST_F(FrameDescriptionTest, ObjectsAreCopiedWithTheirPlaceAndBoundsInTheLevelsOrder)
{
    const GameObject* first = place(vec3(1.0f, 2.0f, -3.0f));
    const GameObject* second = place(vec3(-4.0f, 0.0f, -6.0f));
    drawAndCapture();
    const mat4 firstPlace = first->model->modelMatrix;
    first->model->setModelMatrix(mat4(1.0f));

    ASSERT_EQ(ownModelsDrawn(), (std::vector<const Model*>{first->model, second->model}));
    const std::size_t at = lastFrame.objects.size() - 2;
    EXPECT_EQ(lastFrame.objects[at].modelMatrix, firstPlace);
    EXPECT_EQ(lastFrame.objects[at + 1].modelMatrix, second->model->modelMatrix);
    for (const GameObject* object : {first, second}) {
        const DrawnObject& drawn = lastFrame.objects[object == first ? at : at + 1];
        ASSERT_TRUE(drawn.bounds.has_value());
        EXPECT_EQ(drawn.bounds->center, object->boundingVolume->center);
        EXPECT_EQ(drawn.bounds->radius, object->boundingVolume->radius);
    }
}

// A burst's specks as its last update laid them out.
TEST_F(FrameDescriptionTest, BurstsAreCopied)
{
    game->burstAt(Away + vec3(0.0f, 0.0f, -3.0f));
    frame();
    ASSERT_EQ(game->level().particleEmitters.size(), 1u);
    const ParticleEmitter& live = *game->level().particleEmitters.front();

    drawAndCapture();
    ASSERT_EQ(lastFrame.particles.size(), 1u);
    const ParticleBurst& burst = lastFrame.particles.front();
    ASSERT_GT(live.count(), 0);
    EXPECT_EQ(burst.count(), live.count());
    EXPECT_EQ(burst.positions, std::vector<float>(live.positionData(), live.positionData() + 4 * live.count()));
    EXPECT_EQ(burst.colors, std::vector<std::uint8_t>(live.colorData(), live.colorData() + 4 * live.count()));
}

// F9: the world's outlines as lines of the frame; none, and no overlay, when it is off.
TEST_F(FrameDescriptionTest, TheWorldsOutlinesAreListedOnlyUnderF9)
{
    drawAndCapture();
    EXPECT_FALSE(lastFrame.physicsDebug);
    EXPECT_TRUE(lastFrame.debugLines.empty());

    std::vector<physics::World::DebugLine> outline;
    world.collectDebugLines(outline);
    ASSERT_FALSE(outline.empty());
    game->togglePhysicsDebug();
    drawAndCapture();
    EXPECT_TRUE(lastFrame.physicsDebug);
    ASSERT_EQ(lastFrame.debugLines.size(), outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(lastFrame.debugLines[i].from, outline[i].from) << i;
        EXPECT_EQ(lastFrame.debugLines[i].to, outline[i].to) << i;
        EXPECT_EQ(lastFrame.debugLines[i].color, outline[i].color) << i;
    }

    game->togglePhysicsDebug();
    drawAndCapture();
    EXPECT_FALSE(lastFrame.physicsDebug);
    EXPECT_TRUE(lastFrame.debugLines.empty());
}

// The game goes before the world: it takes its catch plane out, and deletes the level's
// objects but none it does not own.
TEST_F(FrameDescriptionTest, ShutdownReleasesTheGroundPlaneAndDeletesOnlyTheLevelsObjects)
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
