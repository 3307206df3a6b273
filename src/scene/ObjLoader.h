// OBJ + MTL files to CPU-side mesh data: de-duplicated vertices, indices, material colours and
// map names. No GL here. The parse of each file is cached for the whole process.
#pragma once

#include "core/Math.h"
#include "scene/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Map file names of one MTL material, empty when the MTL names none.
struct MaterialMaps {
    std::string ambient;           // map_Ka
    std::string diffuse;           // map_Kd
    std::string specular;          // map_Ks
    std::string specularHighlight; // map_Ns (a Phong model's normal map)
    std::string roughness;         // map_Pr
    std::string metallic;          // map_Pm
    std::string normal;            // norm (a PBR model's normal map)
};

struct ObjData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Material> materials;
    std::vector<MaterialMaps> maps; // parallel to materials
};

// Parses directory + fileName (MTL files looked up in directory). Throws ModelLoadError.
ObjData parseObj(const std::string& directory, const std::string& fileName);
// The same, parsed once per process and shared; thread-safe. Failures are not cached.
std::shared_ptr<const ObjData> loadObjCached(const std::string& directory, const std::string& fileName);
// How many times parseObj has run.
std::size_t objParseCount();
void clearObjCache();

struct TextureSlot {
    std::string type;
    std::string fileName;
    bool srgb;
    bool operator==(const TextureSlot&) const = default;
};

// The maps a material contributes, in load order, for the model's mode; empty names skipped.
std::vector<TextureSlot> textureSlotsFor(const MaterialMaps& maps, bool pbr);
