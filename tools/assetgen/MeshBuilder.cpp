/*
 * Builds indexed triangle meshes and writes them out as OBJ and MTL text. The shape methods turn
 * point functions or box sizes into vertices and index triples. They share two growing arrays, so
 * each notes the vertex count before adding its own and offsets its indices by it. Normals arrive
 * with the vertices, from grid slopes or the box's rounding, or are recomputed later from the
 * finished triangles. The written files are tied together by name, so the material name in the OBJ
 * has to equal the one in the MTL.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace assetgen {

int MeshBuilder::addVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv)
{
    vertices_.push_back({position, normal, uv});
    return static_cast<int>(vertices_.size()) - 1;
}

// Adding three at a time keeps indices_ a multiple of three, which computeNormals and writeObj
// rely on when they step by 3.
void MeshBuilder::addTriangle(int a, int b, int c)
{
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::addQuad(int a, int b, int c, int d)
{
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

// Runs in three passes: slopes at the grid points, then normals for the poles, then vertices and
// triangles. pointAt is called several times for the same point, so it has to return the same
// position each time. At least two rings are needed, since a pole looks to a neighbour ring.
void MeshBuilder::addWrappedGrid(int rings, int columns, const std::function<glm::vec3(int, int)>& pointAt,
                                 const std::function<glm::vec2(int, int)>& uvAt, bool outward)
{
    // The remainder keeps the sign of the dividend, so columns is added back: with 16 columns, -1
    // becomes 15 and 16 becomes 0.
    const auto wrapColumn = [columns](int c) { return ((c % columns) + columns) % columns; };
    std::vector<glm::vec3> normals(static_cast<std::size_t>(rings * columns), glm::vec3(0.0f));
    std::vector<bool> pole(static_cast<std::size_t>(rings), false);
    for (int r = 0; r < rings; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Difference between the rings on either side, one-sided at the first and last ring.
            const glm::vec3 along = pointAt(std::min(r + 1, rings - 1), c) - pointAt(std::max(r - 1, 0), c);
            const glm::vec3 around = pointAt(r, wrapColumn(c + 1)) - pointAt(r, wrapColumn(c - 1));
            const glm::vec3 n = glm::cross(around, along);
            // The slopes span no area, so there is nothing to normalise. A single such point marks
            // its whole ring as a pole.
            if (glm::length(n) < 1e-9f) {
                pole[static_cast<std::size_t>(r)] = true;
            } else {
                normals[static_cast<std::size_t>(r * columns + c)] = glm::normalize(n);
            }
        }
    }
    // A ring shrunk to a point has no slope around it; it takes the mean of its neighbour ring,
    // which keeps the side the surface faces.
    for (int r = 0; r < rings; ++r) {
        if (!pole[static_cast<std::size_t>(r)]) {
            continue;
        }
        const int next = r == 0 ? 1 : r - 1;
        glm::vec3 sum(0.0f);
        for (int c = 0; c < columns; ++c) {
            sum += normals[static_cast<std::size_t>(next * columns + c)];
        }
        const glm::vec3 n = glm::length(sum) > 1e-9f ? glm::normalize(sum) : glm::vec3(0.0f, 1.0f, 0.0f);
        for (int c = 0; c < columns; ++c) {
            normals[static_cast<std::size_t>(r * columns + c)] = n;
        }
    }

    const int first = static_cast<int>(vertices_.size());
    for (int r = 0; r < rings; ++r) {
        // One vertex more than there are columns: the last repeats column 0's position and normal
        // but has its own uv, so the texture runs on to its far edge instead of back across the
        // last column.
        for (int c = 0; c <= columns; ++c) {
            const glm::vec3 n = normals[static_cast<std::size_t>(r * columns + wrapColumn(c))];
            addVertex(pointAt(r, wrapColumn(c)), outward ? n : -n, uvAt(r, c));
        }
    }
    // With 16 columns a ring holds 17 vertices, so the cell at ring 1, column 2 starts at first +
    // 19 and its neighbour on the next ring is first + 36.
    const int stride = columns + 1;
    for (int r = 0; r + 1 < rings; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int a = first + r * stride + c;
            const int b = a + 1;
            const int d = a + stride;
            const int e = d + 1;
            // Triangles a-b-e and a-e-d face along cross(around, along), the direction the
            // normals above take as "outward".
            const bool degenerateBottom = pole[static_cast<std::size_t>(r)];
            // At a pole one side of the cell has no length: a and b coincide at ring r, or d and e
            // at ring r + 1. The triangle that uses that side is left out.
            const bool degenerateTop = pole[static_cast<std::size_t>(r + 1)];
            if (outward) {
                if (!degenerateTop) addTriangle(a, e, d);
                if (!degenerateBottom) addTriangle(a, b, e);
            } else {
                if (!degenerateTop) addTriangle(a, d, e);
                if (!degenerateBottom) addTriangle(a, e, b);
            }
        }
    }
}

void MeshBuilder::addRoundedBox(glm::vec3 centre, glm::vec3 half, float radius, glm::vec2 uvMin, glm::vec2 uvMax,
                                bool smoothEdges)
{
    // Sample positions per axis: one flat span, with one or two steps into each rounded edge.
    const auto samples = [radius, smoothEdges](float h) {
        // Stays below h so the samples keep rising even when the radius is larger than the half
        // size; at 0.99 h the two middle samples are -0.01 h and 0.01 h.
        const float r = std::min(radius, h * 0.99f);
        if (!smoothEdges) {
            return std::vector<float>{-h, -h + r, h - r, h};
        }
        return std::vector<float>{-h, -h + r * 0.3f, -h + r, h - r, h - r * 0.3f, h};
    };
    const glm::vec3 inner = glm::max(half - glm::vec3(radius), glm::vec3(0.0f));
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const int ua = (axis + 1) % 3;
            const int va = (axis + 2) % 3;
            const std::vector<float> us = samples(half[ua]);
            const std::vector<float> vs = samples(half[va]);
            const int first = static_cast<int>(vertices_.size());
            for (std::size_t j = 0; j < vs.size(); ++j) {
                for (std::size_t i = 0; i < us.size(); ++i) {
                    glm::vec3 q(0.0f);
                    q[axis] = static_cast<float>(sign) * half[axis];
                    q[ua] = us[i];
                    q[va] = vs[j];
                    // The shape is a smaller box grown by the radius. The sample is clamped to the
                    // inner box, and the direction from there back to the sample is the normal.
                    // With half 1 and radius 0.25, a sample at (1, 0, 1) has its core at (0.75, 0,
                    // 0.75) and lands near (0.927, 0, 0.927). Faces that meet at an edge compute
                    // the same points there, so no gap opens although they share no vertices.
                    const glm::vec3 core = glm::clamp(q, -inner, inner);
                    glm::vec3 n = q - core;
                    n = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0.0f);
                    const glm::vec3 p = core + n * radius;
                    // Taken from the sample before rounding, so each face fills the whole uv
                    // rectangle. half must not be zero on any axis.
                    const float fu = (us[i] + half[ua]) / (2.0f * half[ua]);
                    const float fv = (vs[j] + half[va]) / (2.0f * half[va]);
                    addVertex(centre + p, n, glm::mix(uvMin, uvMax, glm::vec2(fu, fv)));
                }
            }
            const int stride = static_cast<int>(us.size());
            for (int j = 0; j + 1 < static_cast<int>(vs.size()); ++j) {
                for (int i = 0; i + 1 < stride; ++i) {
                    const int a = first + j * stride + i;
                    // (ua, va, axis) is right-handed, so a, a+1, a+1+stride winds outward on +axis.
                    if (sign > 0) {
                        addQuad(a, a + 1, a + 1 + stride, a + stride);
                    } else {
                        addQuad(a, a + stride, a + 1 + stride, a + 1);
                    }
                }
            }
        }
    }
}

void MeshBuilder::computeNormals()
{
    for (MeshVertex& v : vertices_) {
        v.normal = glm::vec3(0.0f);
    }
    for (std::size_t i = 0; i < indices_.size(); i += 3) {
        MeshVertex& a = vertices_[static_cast<std::size_t>(indices_[i])];
        MeshVertex& b = vertices_[static_cast<std::size_t>(indices_[i + 1])];
        MeshVertex& c = vertices_[static_cast<std::size_t>(indices_[i + 2])];
        // The cross product's length is twice the triangle's area, so leaving it unnormalised
        // gives larger triangles more say.
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : vertices_) {
        // A vertex that no triangle uses, or whose contributions cancel, gets an upward normal
        // instead of a division by zero.
        v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

// other must be a different mesh, since its vertices are walked while new ones are added here. The
// transform must be invertible and must not mirror, because the triangles keep their winding.
void MeshBuilder::append(const MeshBuilder& other, const glm::mat4& transform)
{
    const int offset = static_cast<int>(vertices_.size());
    // Normals need the inverse transpose to stay perpendicular under uneven scaling: with x
    // doubled, (1, 1, 0) has to lean to (0.5, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (const MeshVertex& v : other.vertices_) {
        addVertex(glm::vec3(transform * glm::vec4(v.position, 1.0f)), glm::normalize(normalMatrix * v.normal), v.uv);
    }
    for (int i : other.indices_) {
        indices_.push_back(i + offset);
    }
}

namespace {

std::ofstream openText(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return out;
}

std::string triple(glm::vec3 v)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.3f %.3f %.3f", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buffer;
}

// "-0.00000" and "0.00000" are the same number; keep the files free of that noise.
std::string number(float value, const char* format)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    std::string s = buffer;
    // Only minus, zeros and dots means the value was rounded to zero; "-0.00001" contains a 1 and
    // keeps its sign.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') {
        s.erase(0, 1);
    }
    return s;
}

} // namespace

void writeMtl(const std::filesystem::path& path, const PbrMaterial& m)
{
    std::ofstream out = openText(path);
    out << "# Murkhollow material, made by tools/assetgen (physically based maps)\n"
        << "newmtl " << m.name << '\n'
        << "Ka 1.000 1.000 1.000\n"
        << "Kd " << triple(m.diffuse) << '\n'
        << "Ks " << triple(m.specular) << '\n'
        << "Ns " << number(m.shininess, "%.1f") << '\n'
        << "map_Kd " << m.prefix << "_albedo.png\n"
        << "map_Ka " << m.prefix << "_ao.png\n"
        << "map_Pm " << m.prefix << "_metallic.png\n"
        << "map_Pr " << m.prefix << "_roughness.png\n"
        << "norm " << m.prefix << "_normal.png\n";
}

void writeMtl(const std::filesystem::path& path, const PhongMaterial& m)
{
    std::ofstream out = openText(path);
    // The game reads a Phong model's normal map from the map_Ns slot.
    out << "# Murkhollow material, made by tools/assetgen (Phong maps; map_Ns holds the normal map)\n"
        << "newmtl " << m.name << '\n'
        << "Ka 1.000 1.000 1.000\n"
        << "Kd " << triple(m.diffuse) << '\n'
        << "Ks " << triple(m.specular) << '\n'
        << "Ns " << number(m.shininess, "%.1f") << '\n'
        << "map_Kd " << m.prefix << "_diffuse.png\n"
        << "map_Ks " << m.prefix << "_specular.png\n"
        << "map_Ns " << m.prefix << "_normal.png\n"
        << "map_Ka " << m.prefix << "_ambient.png\n";
}

void writeObj(const std::filesystem::path& dir, const std::string& stem, const std::string& materialName,
              const MeshBuilder& mesh)
{
    std::ofstream out = openText(dir / (stem + ".obj"));
    out << "# Murkhollow model " << stem << ", made by tools/assetgen\n"
        << "# " << mesh.vertices().size() << " vertices, " << mesh.triangleCount() << " triangles\n"
        << "mtllib " << stem << ".mtl\n"
        << "o " << stem << '\n';
    // Positions, uvs and normals go out in the same vertex order, so one number can address all
    // three in a face.
    for (const MeshVertex& v : mesh.vertices()) {
        out << "v " << number(v.position.x, "%.5f") << ' ' << number(v.position.y, "%.5f") << ' '
            << number(v.position.z, "%.5f") << '\n';
    }
    for (const MeshVertex& v : mesh.vertices()) {
        out << "vt " << number(v.uv.x, "%.5f") << ' ' << number(v.uv.y, "%.5f") << '\n';
    }
    for (const MeshVertex& v : mesh.vertices()) {
        out << "vn " << number(v.normal.x, "%.4f") << ' ' << number(v.normal.y, "%.4f") << ' '
            << number(v.normal.z, "%.4f") << '\n';
    }
    out << "usemtl " << materialName << "\ns off\n";
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        out << 'f';
        for (int k = 0; k < 3; ++k) {
            // OBJ counts from 1: the triangle 0, 1, 2 becomes "f 1/1/1 2/2/2 3/3/3".
            const int n = idx[i + static_cast<std::size_t>(k)] + 1;
            out << ' ' << n << '/' << n << '/' << n;
        }
        out << '\n';
    }
}

} // namespace assetgen
