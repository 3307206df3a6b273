// The shipped models, read the way the game reads them: complete vertices, budgets, the map
// slots of their shading mode, textures that decode with the right channel count, and a shape
// that matches the physics body the level gives it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <stb_image.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LoadedModel {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string error;
    bool ok = false;

    std::size_t triangles() const
    {
        std::size_t n = 0;
        for (const auto& s : shapes) n += s.mesh.indices.size() / 3;
        return n;
    }
    glm::vec3 position(int index) const
    {
        const auto i = static_cast<std::size_t>(index) * 3;
        return {attrib.vertices[i], attrib.vertices[i + 1], attrib.vertices[i + 2]};
    }
    glm::vec3 normal(int index) const
    {
        const auto i = static_cast<std::size_t>(index) * 3;
        return {attrib.normals[i], attrib.normals[i + 1], attrib.normals[i + 2]};
    }
};

// The game's own call: relative paths from the working directory, triangulated, colour fallback on.
LoadedModel load(const std::string& file)
{
    std::filesystem::current_path(MURK_SOURCE_DIR);
    LoadedModel m;
    std::string warn;
    m.ok = tinyobj::LoadObj(&m.attrib, &m.shapes, &m.materials, &warn, &m.error, ("assets/models/" + file).c_str(),
                            "assets/models/", true, true);
    m.error = warn + m.error;
    return m;
}

struct ModelCase {
    const char* file;
    bool pbr;
    std::size_t maxTriangles;
    glm::vec3 envelopeLo, envelopeHi; // no vertex outside
    glm::vec3 reachLo, reachHi;       // the bounds reach at least this far
};

// Envelopes follow the bodies the level builds: stone spheres of radius 0.5 and 1.0, the grail's
// 0.5 box, the backpack's unit box drawn at half size, the ghost's box hovering near the ground,
// the 140 x 140 ground; trees are scaled up to 1.9 x 2.5 x 1.9 from these.
const ModelCase kModels[] = {
    {"groundplane.obj", true, 3000, {-70, -0.001f, -70}, {70, 0.001f, 70}, {-70, 0, -70}, {70, 0, 70}},
    {"tree.obj", true, 1500, {-1.8f, 0, -1.8f}, {1.8f, 5, 1.8f}, {-1, 0, -1}, {1, 3, 1}},
    {"smallStone.obj", true, 600, glm::vec3(-0.6f), glm::vec3(0.6f), glm::vec3(-0.4f), glm::vec3(0.4f)},
    {"smallStone2.obj", true, 600, glm::vec3(-1.2f), glm::vec3(1.2f), glm::vec3(-0.8f), glm::vec3(0.8f)},
    {"holyGrail.obj", true, 3000, glm::vec3(-0.501f), glm::vec3(0.501f), {-0.3f, -0.5f, -0.3f}, {0.3f, 0.45f, 0.3f}},
    {"backpack.obj", false, 3000, glm::vec3(-2.1f), glm::vec3(2.1f), {-1.8f, -1.8f, -0.8f}, {1.8f, 1.8f, 0.8f}},
    {"ghost.obj", false, 3000, {-0.701f, -0.601f, -0.701f}, {0.701f, 2.201f, 0.701f}, {-0.5f, -0.55f, -0.5f}, {0.5f, 2.1f, 0.5f}},
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.file; }

class ModelAsset : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelAsset, LoadsWithANormalAndUvOnEveryCornerWithinItsBudget)
{
    const ModelCase& c = GetParam();
    const LoadedModel m = load(c.file);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_FALSE(m.shapes.empty());
    EXPECT_LE(m.triangles(), c.maxTriangles);
    for (const auto& shape : m.shapes) {
        ASSERT_EQ(shape.mesh.indices.size() % 3, 0u);
        for (const auto& idx : shape.mesh.indices) {
            ASSERT_GE(idx.vertex_index, 0);
            ASSERT_LT(static_cast<std::size_t>(idx.vertex_index) * 3, m.attrib.vertices.size());
            ASSERT_GE(idx.normal_index, 0) << "corner without normal";
            ASSERT_LT(static_cast<std::size_t>(idx.normal_index) * 3, m.attrib.normals.size());
            ASSERT_GE(idx.texcoord_index, 0) << "corner without texture coordinate";
            ASSERT_LT(static_cast<std::size_t>(idx.texcoord_index) * 2, m.attrib.texcoords.size());
            ASSERT_NEAR(glm::length(m.normal(idx.normal_index)), 1.0f, 0.01f);
        }
    }
}

// The game merges corners with the same position and texture coordinate and keeps the first
// normal; if two such corners meant different normals, the lighting would be wrong. And every
// triangle must face the way its normals say, or culling would cut holes in it.
TEST_P(ModelAsset, MergedCornersAgreeAndTrianglesFaceTheirNormals)
{
    const LoadedModel m = load(GetParam().file);
    ASSERT_TRUE(m.ok) << m.error;
    std::map<std::vector<float>, glm::vec3> firstNormal;
    for (const auto& shape : m.shapes) {
        const auto& ids = shape.mesh.indices;
        for (std::size_t i = 0; i < ids.size(); i += 3) {
            const glm::vec3 a = m.position(ids[i].vertex_index);
            const glm::vec3 b = m.position(ids[i + 1].vertex_index);
            const glm::vec3 c = m.position(ids[i + 2].vertex_index);
            const glm::vec3 face = glm::cross(b - a, c - a);
            if (glm::length(face) < 1e-7f) continue;
            const glm::vec3 mean = m.normal(ids[i].normal_index) + m.normal(ids[i + 1].normal_index) + m.normal(ids[i + 2].normal_index);
            EXPECT_GT(glm::dot(glm::normalize(face), glm::normalize(mean)), 0.0f) << "triangle " << i / 3 << " is wound backwards";
            for (std::size_t k = i; k < i + 3; ++k) {
                const glm::vec3 p = m.position(ids[k].vertex_index);
                const auto t = static_cast<std::size_t>(ids[k].texcoord_index) * 2;
                const std::vector<float> key = {p.x, p.y, p.z, m.attrib.texcoords[t], m.attrib.texcoords[t + 1]};
                const glm::vec3 n = m.normal(ids[k].normal_index);
                const auto [it, fresh] = firstNormal.emplace(key, n);
                if (!fresh) {
                    EXPECT_GT(glm::dot(it->second, n), 0.98f) << "merged corner at " << p.x << ' ' << p.y << ' ' << p.z;
                }
            }
        }
    }
}

TEST_P(ModelAsset, FitsItsPhysicsShape)
{
    const ModelCase& c = GetParam();
    const LoadedModel m = load(c.file);
    ASSERT_TRUE(m.ok) << m.error;
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (std::size_t i = 0; i < m.attrib.vertices.size() / 3; ++i) {
        const glm::vec3 p = m.position(static_cast<int>(i));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(lo[axis], c.envelopeLo[axis]) << "axis " << axis;
        EXPECT_LE(hi[axis], c.envelopeHi[axis]) << "axis " << axis;
        EXPECT_LE(lo[axis], c.reachLo[axis]) << "axis " << axis;
        EXPECT_GE(hi[axis], c.reachHi[axis]) << "axis " << axis;
    }
}

// Which MTL slot feeds which sampler depends on the shading mode, and the loader decodes
// every named image at its own channel count: scalar maps must be grey, colour and normal maps not.
TEST_P(ModelAsset, NamesTheMapsOfItsShadingModeAndEveryMapDecodes)
{
    const ModelCase& c = GetParam();
    const LoadedModel m = load(c.file);
    ASSERT_TRUE(m.ok) << m.error;
    ASSERT_EQ(m.materials.size(), 1u) << "only the first material reaches the shader";
    const tinyobj::material_t& mat = m.materials[0];
    struct Slot {
        const char* name;
        const std::string& file;
        bool expected;
        bool scalar;
    };
    const Slot slots[] = {
        {"map_Kd", mat.diffuse_texname, true, false},
        {"map_Ka", mat.ambient_texname, true, c.pbr},
        {"map_Pm", mat.metallic_texname, c.pbr, true},
        {"map_Pr", mat.roughness_texname, c.pbr, true},
        {"norm", mat.normal_texname, c.pbr, false},
        {"map_Ks", mat.specular_texname, !c.pbr, true},
        {"map_Ns", mat.specular_highlight_texname, !c.pbr, false},
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        if (!slot.expected) {
            EXPECT_TRUE(slot.file.empty()) << "unused slot names " << slot.file;
            continue;
        }
        ASSERT_FALSE(slot.file.empty());
        int w = 0;
        int h = 0;
        int channels = 0;
        // The game's texture folder, whatever the model's.
        unsigned char* pixels = stbi_load(("assets/textures/" + slot.file).c_str(), &w, &h, &channels, 0);
        ASSERT_NE(pixels, nullptr) << slot.file << ": " << stbi_failure_reason();
        stbi_image_free(pixels);
        EXPECT_LE(std::max(w, h), 1024);
        if (slot.scalar) {
            EXPECT_EQ(channels, 1) << slot.file;
        } else {
            EXPECT_TRUE(channels == 3 || channels == 4) << slot.file << " has " << channels;
        }
    }
    EXPECT_GT(mat.diffuse[0] + mat.diffuse[1] + mat.diffuse[2], 0.0f) << "Kd";
    EXPECT_GT(mat.shininess, 0.0f) << "Ns";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ModelAsset, testing::ValuesIn(kModels),
                         [](const testing::TestParamInfo<ModelCase>& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

float radialDistance(glm::vec3 p) { return std::hypot(p.x, p.z); }

TEST(StoneAsset, MeanRadiusMatchesItsSphere)
{
    for (const auto& [file, radius] : {std::pair{"smallStone.obj", 0.5f}, std::pair{"smallStone2.obj", 1.0f}}) {
        SCOPED_TRACE(file);
        const LoadedModel m = load(file);
        ASSERT_TRUE(m.ok) << m.error;
        double sum = 0.0;
        const std::size_t count = m.attrib.vertices.size() / 3;
        for (std::size_t i = 0; i < count; ++i) sum += glm::length(m.position(static_cast<int>(i)));
        const double mean = sum / static_cast<double>(count);
        EXPECT_GT(mean, 0.85 * radius);
        EXPECT_LT(mean, 1.08 * radius);
    }
}

// Each tree's collision box is 0.5 wide either side of its base; at the level's widest scale
// (1.9) the trunk must still be inside it, and the model must stand on its base.
TEST(TreeAsset, TrunkStaysInsideTheCollisionBoxAtTheWidestScale)
{
    const LoadedModel m = load("tree.obj");
    ASSERT_TRUE(m.ok) << m.error;
    float lowest = 1e9f;
    float top = -1e9f;
    std::size_t trunkVertices = 0;
    for (std::size_t i = 0; i < m.attrib.vertices.size() / 3; ++i) {
        const glm::vec3 p = m.position(static_cast<int>(i));
        lowest = std::min(lowest, p.y);
        top = std::max(top, p.y);
        if (p.y < 0.4f) {
            ++trunkVertices;
            EXPECT_LE(radialDistance(p) * 1.9f, 0.5f) << "at height " << p.y;
        }
    }
    EXPECT_GT(trunkVertices, 0u);
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_GE(top, 3.0f);
    EXPECT_LE(top, 5.0f);
}

} // namespace
