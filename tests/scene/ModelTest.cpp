// Model construction without a display: which textures a model takes, the untextured
// fallback, and the per-process caches that make a level rebuild cheap.
#include "scene/Image.h"
#include "scene/Model.h"
#include "scene/ObjLoader.h"
#include "support/SceneAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

using scenetest::fixtureDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The parse and image caches live as long as the process: each test starts with them empty,
// whatever ran before it.
class ModelLoad : public ::testing::Test {
protected:
    // The once-only failure message and the parse and decode counts checked below hold only if
    // neither cache carries anything over from an earlier test.
    void SetUp() override {
        scenetest::enterAssetDir();
        clearObjCache();
        clearImageCache();
    }
};

// Reduces the textures to their type names in stored order, so one ElementsAre checks count, kind
// and order together.
std::vector<std::string> types(const Mesh& mesh) {
    std::vector<std::string> result;
    for (const Texture& t : mesh.textures) result.push_back(t.type);
    return result;
}

TEST_F(ModelLoad, TexturesOfEveryMaterialInLoadOrderPerMode) {
    Model phong(fixtureDir(), "twomaterials.obj", Surface::Textured);
    EXPECT_TRUE(phong.mesh.hasTextures);
    EXPECT_FALSE(phong.mesh.pbr);
    // The first material gives a diffuse and a specular map, the second only a diffuse one, so a
    // type name may occur twice in one mesh.
    EXPECT_THAT(types(phong.mesh), ElementsAre("diffuseTexture", "specularTexture", "diffuseTexture"));
    EXPECT_EQ(phong.mesh.textures[0].fileName, "bark.png");
    EXPECT_TRUE(phong.mesh.textures[0].srgb);
    EXPECT_FALSE(phong.mesh.textures[1].srgb);
    EXPECT_EQ(phong.mesh.textures[2].fileName, "leaves.png");
    // Not a count of textures: these three give 2, the two of the PBR model below give 3, and an
    // untextured mesh gives 0.
    EXPECT_EQ(phong.mesh.textureAvailable(), 2);
    EXPECT_EQ(phong.modelMatrix, mat4(1.0f));

    Model pbr(fixtureDir(), "twomaterials.obj", Surface::Pbr);
    EXPECT_TRUE(pbr.mesh.pbr);
    // The specular map of the first material has no slot in PBR mode, so only the two diffuse
    // files remain, read as albedo.
    EXPECT_THAT(types(pbr.mesh), ElementsAre("albedoTexture", "albedoTexture"));
    EXPECT_EQ(pbr.mesh.textureAvailable(), 3);
}

// The maps a model reads follow from the surface it is drawn with: PBR maps for the PBR and
// instanced (forest) surfaces, Phong maps for the textured and glowing (ghost) ones.
TEST_F(ModelLoad, SurfaceDecidesWhichMapsAreRead) {
    const struct {
        Surface surface;
        const char* name;
        bool pbr;
    } cases[] = {{Surface::Textured, "Textured", false},
                 {Surface::Pbr, "Pbr", true},
                 {Surface::Glowing, "Glowing", false},
                 {Surface::Instanced, "Instanced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Model model(fixtureDir(), "twomaterials.obj", c.surface);
        EXPECT_EQ(model.surface, c.surface);
        EXPECT_EQ(model.pbr, c.pbr);
        EXPECT_EQ(model.mesh.pbr, c.pbr);
        // Fatal on purpose: front() on an empty vector would be undefined behaviour.
        ASSERT_FALSE(model.mesh.textures.empty());
        EXPECT_EQ(model.mesh.textures.front().type, c.pbr ? "albedoTexture" : "diffuseTexture");
    }
}

TEST_F(ModelLoad, InstancedModelKeepsItsInstances) {
    const std::vector<mat4> matrices{mat4(1.0f), glm::translate(mat4(1.0f), vec3(3, 0, 0))};
    const std::vector<mat3> normals{mat3(1.0f), mat3(1.0f)};
    // The count is passed separately from the two vectors, so all three have to agree: here 2,
    // with two matrices and two normal matrices.
    Model trees(fixtureDir(), "twomaterials.obj", Surface::Instanced, 2, matrices, normals);
    EXPECT_EQ(trees.mesh.instanceCount, 2);
    EXPECT_EQ(trees.mesh.instanceMatrices, matrices);
    EXPECT_EQ(trees.mesh.instanceNormalMatrices, normals);
    ASSERT_TRUE(trees.instanceBounds().has_value());
    EXPECT_EQ(trees.instanceBounds()->radius, Sphere(trees).radius);
    // Without instancing there are no instance bounds, so callers have to test the optional before
    // reading it.
    EXPECT_FALSE(Model(fixtureDir(), "twomaterials.obj", Surface::Pbr).instanceBounds().has_value());
}

// The failure is named once, with its reason, however many models name the file (a level
// makes one model per stone and per ghost).
TEST_F(ModelLoad, FailingMapsLeaveAnUntexturedPlainMesh) {
    ::testing::internal::CaptureStdout();
    // Asks for five instances with PBR maps, so the checks below show both requests being dropped
    // once no texture loads.
    Model model(fixtureDir(), "failingmap.obj", Surface::Instanced, 5, std::vector<mat4>(5), std::vector<mat3>(5));
    for (int i = 0; i < 3; ++i) Model again(fixtureDir(), "failingmap.obj", Surface::Textured);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Compares the whole captured output, so a second message from any of the four models would
    // fail here.
    EXPECT_EQ(out, "Texture failed to load at path: does_not_exist.png: No such file or directory\n");
    EXPECT_FALSE(model.mesh.hasTextures);
    EXPECT_FALSE(model.mesh.pbr) << "never PBR without textures";
    EXPECT_EQ(model.mesh.instanceCount, 1) << "never instanced without textures";
    EXPECT_EQ(model.mesh.textureAvailable(), 0);
    EXPECT_EQ(model.mesh.firstMaterial().diffuse, vec3(0.9f, 0.9f, 1.0f));
}

TEST_F(ModelLoad, MeshWithoutMaterialFallsBackToNeutralColours) {
    Model model(fixtureDir(), "nomtl.obj", Surface::Textured);
    EXPECT_FALSE(model.mesh.hasTextures);
    EXPECT_TRUE(model.mesh.materials.empty());
    // With an empty material list firstMaterial() has to answer with the neutral colours instead
    // of reading an element that is not there.
    EXPECT_EQ(model.mesh.firstMaterial().diffuse, NeutralMaterial.diffuse);
}

TEST_F(ModelLoad, SecondModelOfAFileParsesAndDecodesNothing) {
    Model first(fixtureDir(), "twomaterials.obj", Surface::Textured);
    // Both counters are read after the first model is built, so its own parse and decodes are not
    // held against the later ones.
    const std::size_t parses = objParseCount();
    const std::size_t decodes = imageDecodeCount();
    std::vector<std::uint64_t> ids{first.id()};
    for (int i = 0; i < 3; ++i) {
        // The Pbr round needs only bark.png and leaves.png, which the Phong model has already
        // decoded, so changing the surface adds no decode either.
        Model again(fixtureDir(), "twomaterials.obj", i == 1 ? Surface::Pbr : Surface::Textured);
        EXPECT_EQ(again.mesh.vertices.size(), first.mesh.vertices.size());
        // The list still holds ids of models destroyed in earlier rounds, so an id recycled from a
        // dead model would be caught too.
        EXPECT_THAT(ids, ::testing::Not(::testing::Contains(again.id()))) << "each model its own id, never reused";
        ids.push_back(again.id());
    }
    EXPECT_EQ(objParseCount(), parses);
    EXPECT_EQ(imageDecodeCount(), decodes);

    Model other(fixtureDir(), "quad.obj", Surface::Textured);
    EXPECT_EQ(objParseCount(), parses + 1) << "another file is parsed once";
}

TEST_F(ModelLoad, FailedParsesAreNotCached) {
    const std::size_t parses = objParseCount();
    EXPECT_THROW(Model(fixtureDir(), "badindex.obj", Surface::Textured), ModelLoadError);
    EXPECT_THROW(Model(fixtureDir(), "badindex.obj", Surface::Textured), ModelLoadError);
    // An attempt counts even when it throws, and the second one parses the file again instead of
    // replaying a stored failure: two attempts, two parses.
    EXPECT_EQ(objParseCount(), parses + 2);
}

// A plain TEST without the ModelLoad fixture, so it enters the asset folder itself; the relative
// paths below depend on that.
TEST(ImageCache, OversizedAndUnknownImagesFail) {
    scenetest::enterAssetDir();
    EXPECT_NE(decodeImageCached("assets/textures/bark.png"), nullptr);
    EXPECT_EQ(decodeImageCached("assets/textures/none.png"), nullptr);
    // A PNG header claiming 9000 x 9000: refused from the header, before any decoding.
    scenetest::writePng("huge.png", 1, 1, 3);
    std::string bytes;
    {
        // The inner scope closes the reader before the same file is opened again for writing.
        std::ifstream in("huge.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // In a PNG the 8-byte signature, the chunk length and the chunk type take 16 bytes; width and
    // height follow as bytes 16 to 23, so the patch needs at least 24.
    ASSERT_GT(bytes.size(), 24u);
    const unsigned char size[8] = {0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28}; // 9000 big-endian, twice
    bytes.replace(16, 8, reinterpret_cast<const char*>(size), 8);
    // The temporary stream is flushed and closed at the end of this statement, so the decoder
    // below sees the complete file.
    std::ofstream("huge.png", std::ios::binary) << bytes;
    EXPECT_EQ(decodeImageCached("huge.png"), nullptr);
}

} // namespace
