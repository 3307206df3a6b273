// The OBJ loader against small fixture files: vertex assembly, de-duplication, materials and
// the failures. No GL.
#include "scene/Model.h"
#include "scene/ObjLoader.h"
#include "scene/VertexKey.h"
#include "support/SceneAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using scenetest::fixtureDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// One fixture and the sizes expected of it: vertices after merging, indices at three per triangle,
// and materials, which is also the expected number of map sets.
struct LoaderCase {
    const char* file;
    std::size_t vertices;
    std::size_t indices;
    std::size_t materials;
};

// Every fixture that loads, with its sizes; badindex.obj is the one that must not.
const LoaderCase loaderCases[] = {
    {"cube.obj", 8, 36, 0},        // 36 corners share 8 positions; differing normals merge
    {"quad.obj", 4, 6, 0},         // a four-cornered face arrives as two triangles
    {"partial.obj", 6, 6, 0},      // same position, different colour or texcoord: kept apart
    {"twomaterials.obj", 4, 6, 2}, // the shared edge is reused across materials
    {"nomtl.obj", 3, 3, 0},
    {"failingmap.obj", 3, 3, 1},
    {"pbrmaps.obj", 3, 3, 1},
};

// GoogleTest finds this overload by argument-dependent lookup and prints the file name instead of
// the raw bytes of the struct.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.file; }

class LoaderSizes : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderSizes, VertexIndexAndMaterialCounts) {
    const LoaderCase& c = GetParam();
    const ObjData data = parseObj(fixtureDir(), c.file);
    EXPECT_EQ(data.vertices.size(), c.vertices);
    EXPECT_EQ(data.indices.size(), c.indices);
    EXPECT_EQ(data.materials.size(), c.materials);
    // maps runs parallel to materials: entry i holds the file names for material i, so the two
    // sizes must match.
    EXPECT_EQ(data.maps.size(), c.materials);
    // An index equal to the vertex count is already one past the end, hence strictly less.
    for (std::uint32_t index : data.indices) EXPECT_LT(index, data.vertices.size());
}

// Parameter names may hold only letters, digits and underscores, so stem() drops the extension:
// "cube.obj" becomes "cube".
INSTANTIATE_TEST_SUITE_P(Fixtures, LoaderSizes, ::testing::ValuesIn(loaderCases),
                         [](const auto& info) { return std::filesystem::path(info.param.file).stem().string(); });

// Keeps the table honest: a new .obj fixture fails here until it gets a row in loaderCases or, if
// it must not load, a place in the list of failing files below. Sets are compared because
// directory iteration has no fixed order.
TEST(LoaderFixtures, TableCoversEveryObjFile) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(fixtureDir()))
        if (entry.path().extension() == ".obj") files.insert(entry.path().filename().string());
    for (const char* failing : {"badindex.obj", "empty.obj", "nofaces.obj"}) files.erase(failing);
    std::set<std::string> listed;
    for (const LoaderCase& c : loaderCases) listed.insert(c.file);
    EXPECT_EQ(files, listed);
}

TEST(LoaderVertices, MergedCornersKeepTheNormalOfTheirFirstUse) {
    const ObjData cube = parseObj(fixtureDir(), "cube.obj");
    // Corner 1 is used again by the -x and -y faces; corner 5 first appears on the +z face.
    EXPECT_EQ(cube.vertices[0].position, vec3(-1, -1, -1));
    // The normal is not part of the merge key. Corner 1 is stored with the -z normal of the face
    // that uses it first, and the normals of its later uses are dropped.
    EXPECT_EQ(cube.vertices[0].normal, vec3(0, 0, -1));
    EXPECT_EQ(cube.vertices[1].position, vec3(1, 1, -1));
    EXPECT_EQ(cube.vertices[3].position, vec3(-1, 1, -1));
    // The four corners of the -z face take vertices 0 to 3, so the first new corner of the +z face
    // lands at 4.
    EXPECT_EQ(cube.vertices[4].position, vec3(-1, -1, 1));
    EXPECT_EQ(cube.vertices[4].normal, vec3(0, 0, 1));
    EXPECT_EQ(cube.vertices[0].color, vec3(1, 1, 1)) << "colour falls back to white";
    // New vertices are numbered in order of first use. The first triangle creates 0, 1 and 2; the
    // second reuses 0 and 1 and adds only 3.
    EXPECT_THAT(std::vector<std::uint32_t>(cube.indices.begin(), cube.indices.begin() + 6), ElementsAre(0, 1, 2, 0, 3, 1));
}

TEST(LoaderVertices, SignedZeroesAreOneKey) {
    // An exporter writes "-0.0" for some corners and "0.0" for others: one corner, one vertex.
    // The key components the loader compares, each given a negative zero in turn.
    const std::vector<std::function<void(Vertex&)>> negativeZero = {
        [](Vertex& v) { v.position.x = -0.0f; }, [](Vertex& v) { v.position.y = -0.0f; },
        [](Vertex& v) { v.position.z = -0.0f; }, [](Vertex& v) { v.color.g = -0.0f; },
        [](Vertex& v) { v.texCoords.x = -0.0f; }, [](Vertex& v) { v.texCoords.y = -0.0f; },
    };
    for (std::size_t i = 0; i < negativeZero.size(); ++i) {
        Vertex plain;
        // Green must be zero here, or the negative zero given to color.g would change the value
        // and not just its sign.
        plain.color = vec3(1.0f, 0.0f, 1.0f);
        Vertex signed_ = plain;
        negativeZero[i](signed_);
        EXPECT_TRUE(VertexKeyEqual{}(plain, signed_)) << "component " << i;
        // Equal keys must hash alike or an unordered container may miss the match. -0.0f == 0.0f
        // holds although their bits differ, so hashing the raw bits would break this.
        EXPECT_EQ(VertexKeyHash{}(plain), VertexKeyHash{}(signed_)) << "component " << i;
    }
    Vertex apart;
    // Tiny but not zero: a hash that rounded small values away would put this vertex together with
    // the one at the origin.
    apart.position.x = 1e-30f;
    EXPECT_NE(VertexKeyHash{}(Vertex{}), VertexKeyHash{}(apart)) << "only the sign of zero is folded";
}

TEST(LoaderVertices, QuadArrivesAsTwoTrianglesWithFlippedTexCoords) {
    const ObjData quad = parseObj(fixtureDir(), "quad.obj");
    // This parser splits a quad along a diagonal (corners 1 2 4, then 2 3 4).
    EXPECT_THAT(quad.indices, ElementsAre(0, 1, 2, 1, 3, 2));
    // Vertex numbers follow the split, not the face's corner order: triangle 1 2 4 gives corner 4
    // the index 2, and corner 3 first appears in the second triangle as index 3.
    EXPECT_EQ(quad.vertices[3].position, vec3(2, 2, 0));
    EXPECT_EQ(quad.vertices[3].texCoords, vec2(1.0f, 0.25f));
    EXPECT_EQ(quad.vertices[0].texCoords, vec2(0.0f, 1.0f));
    // The loader leaves a missing normal at zero and does not derive one from the face.
    EXPECT_EQ(quad.vertices[3].normal, vec3(0)) << "no normal in the file";
}

TEST(LoaderVertices, MissingTexCoordOrNormalIsZeroAndColourIsRead) {
    const ObjData data = parseObj(fixtureDir(), "partial.obj");
    const Vertex& first = data.vertices[0];
    EXPECT_EQ(first.texCoords, vec2(0.25f, 0.5f));
    EXPECT_EQ(first.normal, vec3(0));
    EXPECT_EQ(first.color, vec3(1, 0, 0));
    // Nothing merges in this file, six corners giving six vertices, so index 3 is the first corner
    // of the second triangle.
    const Vertex& fourth = data.vertices[3]; // position 4: same place as 1, other colour
    EXPECT_EQ(fourth.position, first.position);
    EXPECT_EQ(fourth.color, vec3(0, 1, 1));
    EXPECT_EQ(fourth.texCoords, vec2(0));
    EXPECT_EQ(fourth.normal, vec3(0, 0, 1));
    for (const Vertex& v : data.vertices)
        for (float r : v.reserved) EXPECT_EQ(r, 0.0f);
}

TEST(LoaderMaterials, ColoursAndMapsInFileOrder) {
    const ObjData data = parseObj(fixtureDir(), "twomaterials.obj");
    // Fatal, because the lines below index element 1 and would read past the end of a shorter
    // list.
    ASSERT_EQ(data.materials.size(), 2u);
    EXPECT_EQ(data.materials[0].diffuse, vec3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(data.materials[0].ambient, vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(data.materials[0].specular, vec3(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(data.materials[0].shininess, 32.0f);
    EXPECT_EQ(data.materials[1].diffuse, vec3(0.2f, 0.9f, 0.2f));
    EXPECT_EQ(data.maps[0].diffuse, "bark.png");
    EXPECT_EQ(data.maps[0].specular, "bark_spec.png");
    EXPECT_EQ(data.maps[1].diffuse, "leaves.png");
}

TEST(LoaderFailures, OutOfRangeIndexAndMissingFileThrowWithThePath) {
    try {
        parseObj(fixtureDir(), "badindex.obj");
        // FAIL records the failure and returns without throwing, so the catch below cannot swallow
        // it, and the missing-file half is then not run.
        FAIL() << "an index before the first vertex must not load";
    } catch (const ModelLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("badindex.obj"));
    }
    try {
        Model model(fixtureDir(), "nothere.obj", Surface::Textured);
        // This half goes through the Model constructor, so the message has to reach the caller
        // with both the path and the parser's reason in it.
        FAIL() << "a missing file must not load";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr(fixtureDir() + "nothere.obj"));
        EXPECT_THAT(e.what(), HasSubstr("Cannot open file")) << "the parser's own text";
    }
}

TEST(LoaderFailures, FileWithoutTrianglesThrowsWithThePath) {
    for (const char* file : {"empty.obj", "nofaces.obj"}) {
        try {
            parseObj(fixtureDir(), file);
            // ADD_FAILURE does not return, so the second file is still tried when the first one
            // wrongly loads.
            ADD_FAILURE() << file << " has nothing to draw and must not load";
        } catch (const ModelLoadError& e) {
            EXPECT_EQ(std::string(e.what()), fixtureDir() + file + ": has no triangles");
        }
    }
}

// Files written by the test: a folder of its own, removed afterwards.
class LoaderHostileFiles : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's folder.
    // Tests within one process share the path, but each removes the folder before the next creates
    // it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("murk-obj-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dir); }
    // Also removes the FIFOs, since deleting an entry does not open it.
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The trailing slash is needed because folder and file name are joined as plain strings, as in
    // the expected messages below.
    std::string directory() const { return dir.string() + "/"; }
    // Opening truncates, so a name can be written again for each case, and the temporary stream
    // closes at the end of the statement, before the parser reads the file.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
};

TEST_F(LoaderHostileFiles, CoordinateBeyondFloatIsAnErrorNamingTheFile) {
    // The largest float is about 3.4e38, so 1e39 fits a double but not a float, while 1e400 is
    // beyond a double as well. Each case puts its bad number on another axis, one of them
    // negative.
    for (const char* vertex : {"v 1e39 0 0", "v 0 -1e39 0", "v 0 0 1e400"}) {
        write("far.obj", std::string(vertex) + "\nv 0 1 0\nv 1 0 0\nf 1 2 3\n");
        try {
            parseObj(directory(), "far.obj");
            ADD_FAILURE() << vertex << " must not load";
        } catch (const ModelLoadError& e) {
            EXPECT_EQ(std::string(e.what()), directory() + "far.obj: has a coordinate that is not a finite number");
        }
    }
    // The positions are all finite here, so only the normal can cause the refusal.
    write("normal.obj", "v 0 0 0\nv 0 1 0\nv 1 0 0\nvn 0 0 1e39\nf 1//1 2//1 3//1\n");
    EXPECT_THROW(parseObj(directory(), "normal.obj"), ModelLoadError);
}

TEST_F(LoaderHostileFiles, FifoInPlaceOfObjOrMtlIsRefusedAtOnce) {
    // Fatal, so that without a FIFO in place the test stops here instead of failing later for an
    // unrelated reason.
    ASSERT_EQ(::mkfifo((dir / "pipe.obj").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.mtl").c_str(), 0600), 0);
    try {
        parseObj(directory(), "pipe.obj"); // nobody writes: a blocking open would never return
        ADD_FAILURE() << "a FIFO must not load";
    } catch (const ModelLoadError& e) {
        EXPECT_THAT(e.what(), HasSubstr("not a regular file"));
    }
    // A library that cannot be read leaves the model untextured, as a missing one does.
    write("mesh.obj", "mtllib pipe.mtl\nv 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n");
    testing::internal::CaptureStdout();
    // Must return normally: an unusable material library is only reported on stdout, whereas an
    // unusable .obj throws.
    const ObjData data = parseObj(directory(), "mesh.obj");
    EXPECT_THAT(testing::internal::GetCapturedStdout(), HasSubstr("Material file [ pipe.mtl ] not found"));
    EXPECT_EQ(data.indices.size(), 3u);
}

TEST(TextureSlots, OrderTypesAndColourSpacePerMode) {
    // Filled by position, so reordering the members of MaterialMaps would silently give these file
    // names to other maps.
    const MaterialMaps all{"ka.png", "kd.png", "ks.png", "ns.png", "pr.png", "pm.png", "norm.png"};
    // Only the colour map is marked sRGB, in both modes; the others hold numbers. The two modes
    // also take normalTexture from different entries: ns.png here, norm.png for PBR.
    EXPECT_THAT(textureSlotsFor(all, false),
                ElementsAre(TextureSlot{"diffuseTexture", "kd.png", true}, TextureSlot{"specularTexture", "ks.png", false},
                            TextureSlot{"normalTexture", "ns.png", false}, TextureSlot{"ambientTexture", "ka.png", false}));
    EXPECT_THAT(textureSlotsFor(all, true),
                ElementsAre(TextureSlot{"albedoTexture", "kd.png", true}, TextureSlot{"aoTexture", "ka.png", false},
                            TextureSlot{"metallicTexture", "pm.png", false}, TextureSlot{"roughTexture", "pr.png", false},
                            TextureSlot{"normalTexture", "norm.png", false}));
    // Maps without a file name get no slot. With these two set, Phong mode takes the specular map
    // and ignores norm.png, and PBR mode does the reverse.
    MaterialMaps some;
    some.specular = "ks.png";
    some.normal = "norm.png";
    EXPECT_THAT(textureSlotsFor(some, false), ElementsAre(TextureSlot{"specularTexture", "ks.png", false}));
    EXPECT_THAT(textureSlotsFor(some, true), ElementsAre(TextureSlot{"normalTexture", "norm.png", false}));
}

} // namespace
