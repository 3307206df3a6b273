// The rendering framework: a check of the context, a default (debug) program made current if
// none is, and a small built-in mesh. The game draws nothing with them; they make a stray draw
// before the game's shaders exist show up red instead of black.
#pragma once

#include "render/GlObjects.h"
#include "render/Shader.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

// Sources of the inline debug program: clip-space positions with z negated, in "fragColor".
extern const std::string debugVertexSource;
extern const std::string debugFragmentSource;
// Built-in programs by name: one GLSL text per stage (vertex, fragment).
extern const std::unordered_map<std::string, std::pair<std::string, std::string>> builtinShaders;

inline constexpr int BuiltinMeshVertexCount = 512;
inline constexpr int BuiltinMeshIndexCount = 1728;

// False (after printing why) when no context is current or GL 3.0 is missing: the framework
// cannot start. Asked once the window's context is made, before anything is drawn.
bool frameworkContextReady();

// The framework's GL objects: the debug program (made only when no program is current, and
// left current) and the built-in mesh. The renderer makes it first and frees it last; it needs
// a context that frameworkContextReady accepted, from construction to destruction.
class Framework {
public:
    Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // Null when another program was current at start-up.
    const Shader* defaultShader() const { return defaultShader_.get(); }
    GLuint builtinMeshVao() const { return meshVao_.get(); }
    GLuint builtinMeshVertexBuffer() const { return meshVertices_.get(); }
    GLuint builtinMeshIndexBuffer() const { return meshIndices_.get(); }
    int builtinMeshIndexCount() const { return BuiltinMeshIndexCount; }

private:
    std::unique_ptr<Shader> defaultShader_;
    gl::VertexArray meshVao_;
    gl::Buffer meshVertices_;
    gl::Buffer meshIndices_;
};
