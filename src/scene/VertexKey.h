// When the OBJ loader merges two corners into one vertex: position, colour and texture
// coordinate match exactly; the normal is left out, so corners differing only in normal merge
// onto the first one seen.
#pragma once

#include "scene/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

struct VertexKeyHash {
    std::size_t operator()(const Vertex& v) const {
        std::size_t seed = 0;
        auto mix = [&seed](float f) {
            // -0.0 and +0.0 compare equal, so they must hash alike: hash the value, not the bits.
            const float value = f == 0.0f ? 0.0f : f;
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            seed ^= std::hash<std::uint32_t>{}(bits) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
        };
        for (int i = 0; i < 3; ++i) mix(v.position[i]);
        for (int i = 0; i < 3; ++i) mix(v.color[i]);
        for (int i = 0; i < 2; ++i) mix(v.texCoords[i]);
        return seed;
    }
};

struct VertexKeyEqual {
    bool operator()(const Vertex& a, const Vertex& b) const {
        return a.position == b.position && a.color == b.color && a.texCoords == b.texCoords;
    }
};
