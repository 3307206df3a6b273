// Any bytes as a model: the OBJ text, optionally followed by a line "#mtl" and the text of the
// MTL library it may name as "fuzz.mtl". parseObj either throws ModelLoadError or hands back
// a mesh whose every index points at a vertex.
#include "FuzzScratch.h"

#include "scene/Model.h"
#include "scene/ObjLoader.h"

#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view MtlSeparator = "\n#mtl\n";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& directory = fuzz::scratchDirectory();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(MtlSeparator);
    const std::string_view obj = input.substr(0, split);
    fuzz::writeFile(directory + "fuzz.obj", data, obj.size());
    const std::string mtlPath = directory + "fuzz.mtl";
    if (split == std::string_view::npos) {
        std::remove(mtlPath.c_str()); // nothing left over from the previous input
    } else {
        const std::size_t mtlStart = split + MtlSeparator.size();
        fuzz::writeFile(mtlPath, data + mtlStart, size - mtlStart);
    }

    ObjData mesh;
    try {
        mesh = parseObj(directory, "fuzz.obj");
    } catch (const ModelLoadError&) {
        return 0;
    }

    fuzz::require(!mesh.indices.empty(), "a loaded mesh has triangles");
    fuzz::require(mesh.indices.size() % 3 == 0, "whole triangles only");
    for (std::uint32_t index : mesh.indices) fuzz::require(index < mesh.vertices.size(), "every index names a vertex");
    fuzz::require(mesh.materials.size() == mesh.maps.size(), "one set of maps per material");
    return 0;
}
