/*
 * Reads an OBJ file and its MTL libraries into one ObjData, merging matching corners of all shapes
 * into shared vertices. loadObjCached reaches parseObj through the cache; parseObj reads the
 * bytes, lets tinyobjloader parse them, prints the warnings, checks face indices before using them
 * and throws ModelLoadError on bad input. The cache and the parse counter last for the whole
 * process. textureSlotsFor works apart from the parsing: it turns one material's map names into
 * sampler names with their colour space.
 */
#include "scene/ObjLoader.h"

#include "core/CheckedFile.h"
#include "core/SharedCache.h"
#include "core/Log.h"
#include "core/PrintableText.h"
#include "scene/Model.h"
#include "scene/VertexKey.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

namespace {

std::atomic<std::size_t> parseCount{0};

// This tinyobjloader lets out-of-range (even negative) face indices through.
bool inRange(int index, std::size_t components, std::size_t arraySize) {
    // The sign test must come first: -1 would become the largest size_t, wrap to 0 when 1 is
    // added, and pass. Testing the element's end catches a cut-off last one: index 2 with 3
    // components needs 9 values, so an array of 8 refuses it.
    return index >= 0 && (static_cast<std::size_t>(index) + 1) * components <= arraySize;
}

// Reads unchecked, so inRange with 3 components must have passed for this index.
vec3 vec3At(const std::vector<tinyobj::real_t>& values, int index) {
    const std::size_t i = 3 * static_cast<std::size_t>(index);
    return vec3(values[i], values[i + 1], values[i + 2]);
}

vec3 toVec3(const tinyobj::real_t* values) { return vec3(values[0], values[1], values[2]); }

// MTL libraries go through the same checked reading as the OBJ file: a FIFO or a device in
// their place must not block or fill memory inside the parser.
class CheckedMaterialReader : public tinyobj::MaterialReader {
public:
    explicit CheckedMaterialReader(std::string directory) : directory_(std::move(directory)) {}
    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warn, std::string* err) override {
        const core::FileRead file = core::readRegularFile(directory_ + name);
        if (!file.ok()) {
            if (warn) *warn += "Material file [ " + name + " ] not found in a path : " + directory_ + " (" + file.error + ")\n";
            return false;
        }
        std::istringstream in(file.bytes);
        tinyobj::LoadMtl(names, materials, &in, warn, err);
        return true;
    }

private:
    std::string directory_;
};

// An empty list passes, so a file without normals or texture coordinates is accepted.
bool allFinite(const std::vector<tinyobj::real_t>& values) {
    return std::all_of(values.begin(), values.end(), [](tinyobj::real_t v) { return std::isfinite(v); });
}

} // namespace

ObjData parseObj(const std::string& directory, const std::string& fileName) {
    // Counted before the file is opened, so failed attempts count too.
    ++parseCount;
    const std::string path = directory + fileName;
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn;
    std::string err;
    const core::FileRead file = core::readRegularFile(path);
    if (!file.ok()) throw ModelLoadError(path + ": Cannot open file [" + path + "] (" + file.error + ")");
    std::istringstream in(file.bytes);
    CheckedMaterialReader materialReader(directory);
    // The first true splits polygons into triangles, so the indices can be drawn in threes; the
    // second turns on the colour fallback.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &in, &materialReader, true, true)) {
        throw ModelLoadError(path + ": " + core::printableText(warn + err));
    }

    // The parser's warnings (a missing MTL library, say) leave a model that still loads, but
    // drawn untextured; say why once, naming the file.
    std::size_t start = 0;
    // Prints one line per warning and skips blank ones. When the last line has no newline, find
    // gives npos and min ends the line at the end of the text.
    while (start < warn.size()) {
        const std::size_t end = std::min(warn.find('\n', start), warn.size());
        if (end > start) core::printLine(path + ": " + core::printableText(warn.substr(start, end - start)));
        start = end + 1;
    }

    // Always throws, so the code after a failed check never runs with the bad value.
    auto fail = [&path](const std::string& what) { throw ModelLoadError(path + ": " + what); };
    // A number beyond float's range reads as infinity: bounds, culling and physics would all go NaN.
    if (!allFinite(attrib.vertices) || !allFinite(attrib.normals) || !allFinite(attrib.texcoords))
        fail("has a coordinate that is not a finite number");
    ObjData data;
    std::unordered_map<Vertex, std::uint32_t, VertexKeyHash, VertexKeyEqual> seen;
    for (const auto& shape : shapes) {
        for (const auto& index : shape.mesh.indices) {
            Vertex vertex;
            if (!inRange(index.vertex_index, 3, attrib.vertices.size())) fail("vertex index out of range");
            vertex.position = vec3At(attrib.vertices, index.vertex_index);
            // -1 means the corner names no texture coordinate and leaves (0, 0); other negatives
            // are refused by inRange.
            if (index.texcoord_index != -1) {
                if (!inRange(index.texcoord_index, 2, attrib.texcoords.size())) fail("texture coordinate index out of range");
                const std::size_t t = 2 * static_cast<std::size_t>(index.texcoord_index);
                // OBJ counts v from the bottom of the image, so it is flipped: 0.25 in the file
                // becomes 0.75 here.
                vertex.texCoords = vec2(attrib.texcoords[t], 1.0f - attrib.texcoords[t + 1]);
            }
            if (index.normal_index != -1) {
                if (!inRange(index.normal_index, 3, attrib.normals.size())) fail("normal index out of range");
                vertex.normal = vec3At(attrib.normals, index.normal_index);
            }
            // The parser's colour fallback fills one colour per position; keep white if it ever doesn't.
            vertex.color = inRange(index.vertex_index, 3, attrib.colors.size()) ? vec3At(attrib.colors, index.vertex_index)
                                                                                : vec3(1.0f);
            // The key reads position, colour and texture coordinate, so all three must be set by
            // now. A new corner takes the current vertex count as its index and must be appended
            // at once to match it; a repeat gets the stored index. Two triangles whose shared edge
            // matches in all three give 4 vertices and indices such as 0 1 2 2 1 3.
            auto [it, added] = seen.try_emplace(vertex, static_cast<std::uint32_t>(data.vertices.size()));
            if (added) data.vertices.push_back(vertex);
            data.indices.push_back(it->second);
        }
    }

    // An empty, cut-short or non-OBJ file parses to nothing; drawing nothing would hide that.
    if (data.indices.empty()) fail("has no triangles");

    data.materials.reserve(materials.size());
    data.maps.reserve(materials.size());
    for (const auto& m : materials) {
        data.materials.push_back(Material{toVec3(m.diffuse), toVec3(m.ambient), toVec3(m.specular), m.shininess});
        data.maps.push_back(MaterialMaps{m.ambient_texname, m.diffuse_texname, m.specular_texname,
                                         m.specular_highlight_texname, m.roughness_texname, m.metallic_texname,
                                         m.normal_texname});
    }
    return data;
}

namespace {

core::SharedCache<ObjData>& objCache() {
    static core::SharedCache<ObjData> cache;
    return cache;
}

} // namespace

std::shared_ptr<const ObjData> loadObjCached(const std::string& directory, const std::string& fileName) {
    // The lambda borrows directory and fileName, so it must run before get returns.
    return objCache().get(directory + fileName, [&] {
        return std::make_shared<const ObjData>(parseObj(directory, fileName));
    });
}

std::size_t objParseCount() { return parseCount.load(); }

// An ObjData that a caller still holds outlives this through its shared_ptr; the parse count is
// not reset.
void clearObjCache() { objCache().clear(); }

std::vector<TextureSlot> textureSlotsFor(const MaterialMaps& maps, bool pbr) {
    struct Row {
        const char* type;
        const std::string MaterialMaps::*map;
        bool srgb;
    };
    static constexpr Row pbrRows[] = {
        {"albedoTexture", &MaterialMaps::diffuse, true},    {"aoTexture", &MaterialMaps::ambient, false},
        {"metallicTexture", &MaterialMaps::metallic, false}, {"roughTexture", &MaterialMaps::roughness, false},
        {"normalTexture", &MaterialMaps::normal, false},
    };
    // A material with only diffuse and specularHighlight set gives diffuseTexture (sRGB), then
    // normalTexture (not sRGB).
    static constexpr Row phongRows[] = {
        {"diffuseTexture", &MaterialMaps::diffuse, true},
        {"specularTexture", &MaterialMaps::specular, false},
        {"normalTexture", &MaterialMaps::specularHighlight, false},
        {"ambientTexture", &MaterialMaps::ambient, false},
    };
    std::vector<TextureSlot> slots;
    // Generic because the tables have 5 and 4 rows, which makes them different array types.
    auto add = [&](const auto& rows) {
        for (const Row& row : rows) {
            const std::string& name = maps.*row.map;
            if (!name.empty()) slots.push_back(TextureSlot{row.type, name, row.srgb});
        }
    };
    if (pbr)
        add(pbrRows);
    else
        add(phongRows);
    return slots;
}
