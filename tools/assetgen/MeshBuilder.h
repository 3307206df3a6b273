#pragma once
// Triangle meshes as the generator builds them, and their OBJ/MTL files.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

class MeshBuilder {
public:
    int addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    void addTriangle(int a, int b, int c);
    // Quad a-b-c-d in counter-clockwise order seen from outside.
    void addQuad(int a, int b, int c, int d);

    // A surface of (rings x columns) points that closes around in the column direction; the
    // last column repeats the first (uvAt is called with column == columns for it). Normals come
    // from the surface's own slopes, so the seam is smooth. With `outward` the surface faces
    // along cross(d/dcolumn, d/dring): for points (r cos a, y, -r sin a) with the angle a growing
    // per column, that is away from the axis while rings climb and downwards while rings run out
    // from the axis. A ring of radius 0 is a pole.
    void addWrappedGrid(int rings, int columns, const std::function<glm::vec3(int, int)>& pointAt,
                        const std::function<glm::vec2(int, int)>& uvAt, bool outward);

    // Axis-aligned box with rounded edges, flat-mapped per face onto the uv rectangle given.
    // `smoothEdges` spends two steps per rounded edge instead of one.
    void addRoundedBox(glm::vec3 centre, glm::vec3 half, float radius, glm::vec2 uvMin, glm::vec2 uvMax,
                       bool smoothEdges = true);

    // Area-weighted smooth normals over shared vertices.
    void computeNormals();

    void append(const MeshBuilder& other, const glm::mat4& transform);

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    std::vector<MeshVertex>& vertices() { return vertices_; }

private:
    std::vector<MeshVertex> vertices_;
    std::vector<int> indices_;
};

struct PbrMaterial {
    std::string name;
    std::string prefix; // maps are <prefix>_albedo.png, _ao, _metallic, _roughness, _normal
    glm::vec3 diffuse;
    glm::vec3 specular;
    float shininess;
};

struct PhongMaterial {
    std::string name;
    std::string prefix; // maps are <prefix>_diffuse.png, _specular, _normal, _ambient
    glm::vec3 diffuse;
    glm::vec3 specular;
    float shininess;
};

void writeMtl(const std::filesystem::path& path, const PbrMaterial& material);
void writeMtl(const std::filesystem::path& path, const PhongMaterial& material);
// Writes <dir>/<stem>.obj naming <stem>.mtl and the material.
void writeObj(const std::filesystem::path& dir, const std::string& stem, const std::string& materialName,
              const MeshBuilder& mesh);

} // namespace assetgen
