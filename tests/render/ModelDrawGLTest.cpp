// Drawing models on a real driver: the uniforms of the three draw paths, instanced draws,
// the state a draw leaves, and GPU copies that go when their model is no longer kept.
#include "render/ModelRenderer.h"
#include "render/Shader.h"
#include "render/TextureCache.h"
#include "scene/Image.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"
#include "support/GlContext.h"
#include "support/SceneAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <map>
#include <memory>
#include <vector>

namespace {

// The matrices are added rather than chosen between, so both the uniform and the instance
// attributes stay in use and one program serves plain and instanced draws. A mat4 attribute takes
// four locations and a mat3 three, so the instance data fills 3 to 6 and 7 to 9, the range the
// divisor check walks.
const char* vertexText = R"(#version 430 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;
layout(location = 3) in mat4 instanceMatrix;
layout(location = 7) in mat3 instanceNormalMatrix;
uniform mat4 modelMatrix;
uniform mat3 normalMatrix;
out vec2 uv;
out vec3 n;
void main() {
    uv = texCoords;
    n = normalMatrix * normal + instanceNormalMatrix * normal;
    gl_Position = (modelMatrix + instanceMatrix) * vec4(position, 1.0);
}
)";

// Uses every uniform a mesh may set, so none is optimised away.
const char* fragmentText = R"(#version 430 core
in vec2 uv;
in vec3 n;
uniform sampler2D diffuseTexture, specularTexture, normalTexture, ambientTexture;
uniform sampler2D albedoTexture, aoTexture, metallicTexture, roughTexture;
uniform int textureAvailable;
uniform vec3 materialCoefficients, diffuseColor, ambientColor, specularColor;
uniform float specularAlpha;
out vec4 color;
void main() {
    vec4 t = texture(diffuseTexture, uv) + texture(specularTexture, uv) + texture(normalTexture, uv) +
             texture(ambientTexture, uv) + texture(albedoTexture, uv) + texture(aoTexture, uv) +
             texture(metallicTexture, uv) + texture(roughTexture, uv);
    color = 0.001 * t + vec4(diffuseColor + ambientColor + specularColor + materialCoefficients * specularAlpha + n,
                             float(textureAvailable));
}
)";

// Fixture that gives each test its own shader, texture cache and renderer. Tests draw through
// drawCounted() and then read the uniforms back from the program, or read GL object names from the
// renderer.
class ModelDraw : public testgl::GlTest {
protected:
    void SetUp() override {
        testgl::GlTest::SetUp();
        // A skip in the base SetUp returns from that call alone, so it has to be checked here
        // before any GL call is made.
        if (IsSkipped()) return;
        scenetest::enterAssetDir();
        shader = std::make_shared<Shader>(InlineSources{}, vertexText, fragmentText);
        // Sentinels, so a value the draw never sets is seen as such.
        shader->use();
        // glUniform writes to the program in use, hence the use() above. The cases expect 0, 2 or
        // 3 here, so -7 can't be mistaken for an upload.
        glUniform1i(location("textureAvailable"), -7);
        glUniform3f(location("diffuseColor"), -1, -1, -1);
        glUniform1f(location("specularAlpha"), -1);
        // This has -1 on the diagonal and 0 elsewhere. The instanced test expects to find it still
        // there after its draw.
        glUniformMatrix4fv(location("modelMatrix"), 1, GL_FALSE, glm::value_ptr(mat4(-1.0f)));
    }

    // Gives -1 for a name that isn't an active uniform. glUniform ignores -1 silently, while the
    // getters below raise a GL error and leave their output as it was.
    GLint location(const char* name) const { return glGetUniformLocation(shader->program, name); }
    // The start value -99 survives a failed query, so a missing uniform reads as -99. That differs
    // from the sentinels of SetUp as well as from the expected values.
    int intUniform(const char* name) const {
        GLint value = -99;
        glGetUniformiv(shader->program, location(name), &value);
        return value;
    }
    // value_ptr exposes the three floats of the vector, which the query overwrites together; if
    // the query fails, all three stay at -99.
    vec3 vec3Uniform(const char* name) const {
        vec3 value(-99);
        glGetUniformfv(shader->program, location(name), glm::value_ptr(value));
        return value;
    }
    float floatUniform(const char* name) const {
        float value = -99;
        glGetUniformfv(shader->program, location(name), &value);
        return value;
    }
    // glm and GL both store matrices by column, so the 16 floats land in place without a
    // transpose. mat4(-99) fills just the diagonal, which is enough to make a failed query differ
    // from the expected matrices.
    mat4 mat4Uniform(const char* name) const {
        mat4 value(-99);
        glGetUniformfv(shader->program, location(name), glm::value_ptr(value));
        return value;
    }
    // Triangles the draw produced.
    GLuint drawCounted(const Model& model, const mat4& placement = mat4(1.0f)) {
        // The count covers one renderer draw, so it comes to the triangles of the mesh times the
        // instances drawn.
        return testgl::primitivesDrawnBy([&] { renderer.draw(model, placement, *shader); });
    }

    // The GL texture name bound for each of model's textures, by type (a later one of a type wins).
    std::map<std::string, GLuint> textureIdsByType(const Model& model) const {
        const GpuMesh* gpu = renderer.find(model);
        std::map<std::string, GLuint> ids;
        // A model that was never uploaded, or whose copy was dropped, gives an empty map rather
        // than a crash.
        if (gpu == nullptr) return ids;
        const std::vector<GLuint> bound = gpu->textureIds();
        // Texture names and mesh textures are paired by index, so both lists must be in the same
        // order. The loop stops at the end of the shorter one.
        for (std::size_t i = 0; i < bound.size() && i < model.mesh.textures.size(); ++i)
            ids[model.mesh.textures[i].type] = bound[i];
        return ids;
    }

    std::shared_ptr<Shader> shader;
    TextureCache textures;
    // Declared after textures because it is built from it. Members are destroyed in reverse order,
    // so the renderer goes before the cache it was given.
    ModelRenderer renderer{textures};
};

// One model file and surface, with the uniform values its draw must leave in the program.
struct PathCase {
    const char* name;
    const char* file;
    Surface surface;
    int textureAvailable;
    // Sampler name to the texture unit it must hold. Samplers left out of the map are not checked.
    std::map<std::string, int> samplers;
    vec3 diffuseColor;   // (-1) when the path uploads no colours
    float specularAlpha; // -1 when the path uploads no shininess
};

// The expected textureAvailable follows what could be loaded as well as the surface asked for:
// Textured gives 2 with its maps, but 0 for failingmap.obj, which falls back to plain colours. The
// -1 entries are the sentinels of SetUp, so they assert that the draw left those uniforms alone.
const PathCase pathCases[] = {
    // Two diffuse maps: the sampler ends up naming the later unit.
    {"phongTextured", "twomaterials.obj", Surface::Textured, 2, {{"diffuseTexture", 2}, {"specularTexture", 1}}, vec3(-1), 32.0f},
    {"pbrTextured", "twomaterials.obj", Surface::Pbr, 3, {{"albedoTexture", 1}}, vec3(-1), -1.0f},
    {"untextured", "failingmap.obj", Surface::Textured, 0, {}, vec3(0.9f, 0.9f, 1.0f), 16.0f},
    {"noMaterial", "nomtl.obj", Surface::Glowing, 0, {}, NeutralMaterial.diffuse, NeutralMaterial.shininess},
};

// Adds the case as a test parameter to the fixture, so each path starts with a new program and
// fresh sentinels.
class DrawPaths : public ModelDraw, public ::testing::WithParamInterface<PathCase> {};

// Loads the case's model, draws it once, then checks the uniforms first and the GL state left
// behind second.
TEST_P(DrawPaths, UploadTheUniformsOfTheirPath) {
    const PathCase& c = GetParam();
    ::testing::internal::CaptureStdout(); // the failing map's line
    Model model(scenetest::fixtureDir(), c.file, c.surface);
    ::testing::internal::GetCapturedStdout();
    // The matrix the draw is handed, not the model's own.
    const mat4 placement = glm::translate(mat4(1.0f), vec3(0, 0, -0.5f));
    // Three indices make one triangle and there is a single instance, so a mesh of 6 indices would
    // count 2.
    EXPECT_EQ(drawCounted(model, placement), model.mesh.indices.size() / 3);

    EXPECT_EQ(intUniform("textureAvailable"), c.textureAvailable);
    for (const auto& [sampler, unit] : c.samplers) EXPECT_EQ(intUniform(sampler.c_str()), unit) << sampler;
    // Exact comparison is right for both kinds of case: an uploaded value passes through
    // unchanged, and an untouched one is still exactly the sentinel.
    EXPECT_EQ(vec3Uniform("diffuseColor"), c.diffuseColor);
    EXPECT_EQ(floatUniform("specularAlpha"), c.specularAlpha);
    // SetUp gives materialCoefficients no sentinel, so for a PBR model there is no known value to
    // compare with.
    if (!model.pbr) {
        EXPECT_EQ(vec3Uniform("materialCoefficients"), vec3(0.5f, 0.5f, 0.4f));
    }
    EXPECT_EQ(mat4Uniform("modelMatrix"), placement);

    // None of these start values would pass the checks below, apart from the query filling them
    // in.
    GLint active = 0, vao = -1, texture = -1;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    // This reads the binding of the active unit alone, so the result means unit 0 only together
    // with the check of GL_ACTIVE_TEXTURE.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    EXPECT_EQ(active, GL_TEXTURE0);
    EXPECT_EQ(vao, 0);
    EXPECT_EQ(texture, 0);
}

// The last argument names each test after its case. gtest requires such names to be unique and
// made of letters, digits or underscores, so a new case needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Paths, DrawPaths, ::testing::ValuesIn(pathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Hands the model its instance matrices at construction and checks the triangle count, the
// untouched uniform and the per-instance attribute setup.
TEST_F(ModelDraw, InstancedModelDrawsEveryInstanceInOneCallWithoutAModelMatrix) {
    const int instances = 7;
    std::vector<mat4> matrices;
    // Instances stand one unit apart along x, from 0 to 6.
    for (int i = 0; i < instances; ++i) matrices.push_back(glm::translate(mat4(1.0f), vec3(float(i), 0, 0)));
    Model trees(scenetest::fixtureDir(), "twomaterials.obj", Surface::Instanced, instances, matrices,
                std::vector<mat3>(instances, mat3(1.0f)));
    // The mesh has two triangles, so 7 instances give 14.
    EXPECT_EQ(drawCounted(trees), 2u * instances);
    EXPECT_EQ(mat4Uniform("modelMatrix"), mat4(-1.0f)) << "instances carry their own matrices";

    // Divisors belong to the vertex array, so the model's own has to be bound before they can be
    // queried.
    glBindVertexArray(renderer.find(trees)->vertexArray());
    // Each column of a matrix attribute has its own divisor. With 1 it advances once per instance;
    // a column left at 0 would advance per vertex and mix the matrices of different instances.
    for (GLuint attribute = 3; attribute <= 9; ++attribute) {
        GLint divisor = 0;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &divisor);
        EXPECT_EQ(divisor, 1) << "attribute " << attribute;
    }
    glBindVertexArray(0);
}

// Culls and sorts four instances from two opposite views, reading the instance buffers back after
// the first to see which matrices were put at the front and in what order.
TEST_F(ModelDraw, OrderedInstancesDrawOnlyWhatIsInViewNearestFirst) {
    // Along -z from the eye at the origin: 2 and 0 in view, 1 behind, 3 beyond the far plane.
    const std::vector<mat4> matrices = {glm::translate(mat4(1.0f), vec3(0, 0, -20)),
                                        glm::translate(mat4(1.0f), vec3(0, 0, 20)),
                                        glm::translate(mat4(1.0f), vec3(0, 0, -5)),
                                        glm::translate(mat4(1.0f), vec3(0, 0, -90))};
    std::vector<mat3> normals;
    // Diagonals of 1, 2, 3 and 4 stand in for real normal matrices, so each one tells which
    // instance it came from.
    for (std::size_t i = 0; i < matrices.size(); ++i) normals.push_back(mat3(float(i + 1)));
    Model trees(scenetest::fixtureDir(), "twomaterials.obj", Surface::Instanced, 4, matrices, normals);
    // The far plane at 45 separates the instance at 20 from the one at 90.
    const mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 45.0f) *
                                glm::lookAt(vec3(0), vec3(0, 0, -1), vec3(0, 1, 0));
    // Has to come before the draw, which takes its instance count from this call: 2 of the 4
    // given.
    renderer.orderInstances(trees, frustumFromViewProjection(viewProjection), vec3(0));
    EXPECT_EQ(drawCounted(trees), 2u * 2u) << "two instances of two triangles";

    std::vector<mat4> drawnMatrices(2);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.find(trees)->instanceBuffer());
    // The two visible instances occupy the front of the buffer, so reading two matrices from
    // offset 0 gets exactly what was drawn.
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 2 * sizeof(mat4), drawnMatrices.data());
    std::vector<mat3> drawnNormals(2);
    glBindBuffer(GL_ARRAY_BUFFER, renderer.find(trees)->normalMatrixBuffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, 2 * sizeof(mat3), drawnNormals.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Nearest first: index 2 is 5 units from the eye and index 0 is 20 units away.
    EXPECT_EQ(drawnMatrices[0], matrices[2]);
    EXPECT_EQ(drawnMatrices[1], matrices[0]);
    EXPECT_EQ(drawnNormals[0], normals[2]) << "normal matrices travel with their instances";
    EXPECT_EQ(drawnNormals[1], normals[0]);

    // Turned round, the one behind is the only one left.
    const mat4 turned = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 45.0f) *
                        glm::lookAt(vec3(0), vec3(0, 0, 1), vec3(0, 1, 0));
    // Ordering again must start from all four instances, not from the two left by the first call:
    // index 1, culled before, is the one now in view.
    renderer.orderInstances(trees, frustumFromViewProjection(turned), vec3(0));
    EXPECT_EQ(drawCounted(trees), 2u);
}

// The PBR program reads occlusion, metallic and roughness from one texture: the three slots
// keep their places in the list and all hold it; the albedo and normal maps stay on their own.
TEST_F(ModelDraw, PbrSurfaceMapsShareOnePackedTexture) {
    // Checks the order of the texture list first, then which GL name each slot holds.
    Model stone(scenetest::fixtureDir(), "pbrmaps.obj", Surface::Pbr);
    // An upload alone creates the textures; no draw is needed to read their names.
    renderer.upload(stone);
    std::vector<std::string> types;
    for (const Texture& texture : stone.mesh.textures) types.push_back(texture.type);
    EXPECT_THAT(types, ::testing::ElementsAre("albedoTexture", "aoTexture", "metallicTexture", "roughTexture",
                                              "normalTexture"));
    std::map<std::string, GLuint> ids = textureIdsByType(stone);
    // The map's operator[] gives 0 for a type that is absent. Without this check, three absent
    // maps would compare equal and pass as shared.
    ASSERT_NE(ids["aoTexture"], 0u);
    EXPECT_EQ(ids["metallicTexture"], ids["aoTexture"]);
    EXPECT_EQ(ids["roughTexture"], ids["aoTexture"]);
    EXPECT_NE(ids["albedoTexture"], ids["aoTexture"]);
    EXPECT_NE(ids["normalTexture"], ids["aoTexture"]);

    // Phong models bind every map as it is.
    Model phong(scenetest::fixtureDir(), "pbrmaps.obj", Surface::Textured);
    // The PBR copy is still held by the renderer here, so its packed texture is alive and its name
    // can't have been handed out again to one of these maps.
    renderer.upload(phong);
    for (const auto& [type, id] : textureIdsByType(phong)) EXPECT_NE(id, ids["aoTexture"]) << type;
}

// Follows two models of the same file through upload, keepOnly() and the renderer's destruction,
// asking GL at each stage which objects still exist.
TEST_F(ModelDraw, GpuCopiesGoWhenTheirModelIsNoLongerKept) {
    // Two separate Model objects from one file: each gets its own vertex array, while the images
    // they have in common share one texture.
    const Model first(scenetest::fixtureDir(), "twomaterials.obj", Surface::Textured);
    const Model second(scenetest::fixtureDir(), "twomaterials.obj", Surface::Textured);
    EXPECT_EQ(renderer.find(first), nullptr) << "no GL before the first upload or draw";
    renderer.upload(first);
    renderer.upload(second);
    // A repeated upload finds the existing copy, so the count below stays at 2 after three calls.
    renderer.upload(first);
    EXPECT_EQ(renderer.copyCount(), 2u) << "one copy per model, made once";
    const GLuint texture = textureIdsByType(first)["diffuseTexture"];
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(textureIdsByType(second)["diffuseTexture"], texture) << "one GPU copy per image";
    const GLuint vao = renderer.find(first)->vertexArray();
    // A generated name counts as a vertex array once it has been bound, so this also shows that
    // the upload set it up. It makes the later false result meaningful.
    ASSERT_TRUE(glIsVertexArray(vao));

    // Drops the GPU copy of first but not the model itself, which is uploaded again further down.
    renderer.keepOnly({&second});
    EXPECT_EQ(renderer.find(first), nullptr);
    EXPECT_FALSE(glIsVertexArray(vao));
    EXPECT_TRUE(glIsTexture(texture)) << "the kept copy still binds it";
    // An empty list drops the remaining copy, and with its last user gone the shared texture is
    // freed too.
    renderer.keepOnly({});
    EXPECT_EQ(renderer.copyCount(), 0u);
    EXPECT_FALSE(glIsTexture(texture));

    // Destroying the renderer frees what it holds.
    GLuint heldVao = 0, heldTexture = 0;
    {
        // A second renderer on the same cache. The inner scope ends its life while the context and
        // the cache are still there.
        ModelRenderer local(textures);
        local.upload(first);
        // The names are copied out now because the renderer can't be asked for them once the scope
        // has ended.
        heldVao = local.find(first)->vertexArray();
        heldTexture = local.find(first)->textureIds().front();
        ASSERT_TRUE(glIsTexture(heldTexture));
    }
    EXPECT_FALSE(glIsVertexArray(heldVao));
    EXPECT_FALSE(glIsTexture(heldTexture));
}

// A reset frees the old level's models before the new level is built; their GPU copies stay
// until the new level is uploaded, so the maps both levels use are neither decoded nor
// uploaded again.
TEST_F(ModelDraw, LevelSwapKeepsTheSharedTexturesOnTheGpu) {
    // Held by pointer so that the model can be destroyed in the middle of the test while the
    // renderer still has its GPU copy.
    auto oldLevel = std::make_unique<Model>(scenetest::fixtureDir(), "pbrmaps.obj", Surface::Pbr);
    renderer.upload(*oldLevel);
    const std::map<std::string, GLuint> before = textureIdsByType(*oldLevel);
    // Names are taken before the reset, as find() needs a live model to look up.
    const GLuint oldVao = renderer.find(*oldLevel)->vertexArray();
    oldLevel.reset();

    // Counted after the old model is gone, so a match at the end means the new one was built
    // without decoding any image again.
    const std::size_t decodes = imageDecodeCount();
    const Model newLevel(scenetest::fixtureDir(), "pbrmaps.obj", Surface::Pbr);
    // Upload comes before keepOnly(). The other way round, the old copy would go first and take
    // with it the last hold on the textures the new level is about to use.
    renderer.upload(newLevel);
    renderer.keepOnly({&newLevel});

    EXPECT_EQ(textureIdsByType(newLevel), before) << "the same GL textures, none uploaded again";
    for (const auto& [type, id] : before) EXPECT_TRUE(glIsTexture(id)) << type;
    EXPECT_EQ(imageDecodeCount(), decodes);
    // The old level's copy is dropped although its model no longer exists: keepOnly() removes
    // whatever isn't in its list.
    EXPECT_EQ(renderer.copyCount(), 1u);
    EXPECT_FALSE(glIsVertexArray(oldVao)) << "the old level's own buffers are gone";
}

} // namespace
