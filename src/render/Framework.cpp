#include "render/Framework.h"

#include "core/Log.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// An 8 x 8 x 8 lattice in the unit cube: eight stacked grids of 8 x 8 points.
constexpr std::array<float, BuiltinMeshVertexCount * 3> makeLatticePositions()
{
    std::array<float, BuiltinMeshVertexCount * 3> positions{};
    std::size_t n = 0;
    for (int z = 0; z < 8; ++z)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                positions[n++] = x / 7.0f - 0.5f;
                positions[n++] = y / 7.0f - 0.5f;
                positions[n++] = z / 7.0f - 0.5f;
            }
    return positions;
}

// 36 quads per grid: the 16 on even rows and columns touch every point once, then the first
// 20 of the rest. Eight grids of 72 triangles make 1728 indices that use every vertex.
constexpr std::array<std::uint32_t, BuiltinMeshIndexCount> makeLatticeIndices()
{
    std::array<std::uint32_t, BuiltinMeshIndexCount> indices{};
    std::size_t n = 0;
    for (std::uint32_t z = 0; z < 8; ++z) {
        auto quad = [&](std::uint32_t x, std::uint32_t y) {
            const std::uint32_t a = z * 64 + y * 8 + x;
            const std::uint32_t b = a + 1, c = a + 8, d = a + 9;
            const std::uint32_t corners[6] = {a, b, d, a, d, c};
            for (std::uint32_t i : corners)
                indices[n++] = i;
        };
        for (std::uint32_t y = 0; y < 7; y += 2)
            for (std::uint32_t x = 0; x < 7; x += 2)
                quad(x, y);
        int extra = 20;
        for (std::uint32_t y = 0; y < 7 && extra > 0; ++y)
            for (std::uint32_t x = 0; x < 7 && extra > 0; ++x)
                if (x % 2 == 1 || y % 2 == 1) {
                    quad(x, y);
                    --extra;
                }
    }
    return indices;
}

constexpr std::array<float, BuiltinMeshVertexCount * 3> LatticePositions = makeLatticePositions();
constexpr std::array<std::uint32_t, BuiltinMeshIndexCount> LatticeIndices = makeLatticeIndices();

} // namespace

bool frameworkContextReady()
{
    // Without a current context GL answers nothing at all; the window library is not asked.
    if (glGetString(GL_VERSION) == nullptr) {
        core::printLine("No context available. Exiting.");
        return false;
    }
    if (!GLEW_VERSION_3_0) {
        core::printLine("GLEW not available. Exiting.");
        return false;
    }
    return true;
}

Framework::Framework()
{
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (current == 0) {
        defaultShader_ = std::make_unique<Shader>();
        defaultShader_->use();
    }

    // Half a turn about the vertical axis, so the lattice faces a camera looking down -z.
    std::vector<float> positions(LatticePositions.begin(), LatticePositions.end());
    for (std::size_t i = 0; i < positions.size(); i += 3) {
        positions[i] = -positions[i];
        positions[i + 2] = -positions[i + 2];
    }
    std::vector<std::uint32_t> indices(LatticeIndices.begin(), LatticeIndices.end());

    meshVao_ = gl::makeVertexArray();
    glBindVertexArray(meshVao_.get());
    meshVertices_ = gl::makeBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, meshVertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(float)), positions.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    meshIndices_ = gl::makeBuffer();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIndices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
