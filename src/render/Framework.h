// The rendering framework's own start-up: it checks the context, makes a default (debug)
// program current if none is, and uploads a small built-in mesh. The game draws nothing with
// them; they make a stray draw before the game's shaders exist show up red instead of black.
#pragma once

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

extern std::unique_ptr<Shader> defaultShader;
extern GLuint builtinMeshVao;
extern GLuint builtinMeshVertexBuffer;
extern GLuint builtinMeshIndexBuffer;
extern int builtinMeshIndexCount;

inline constexpr int BuiltinMeshVertexCount = 512;
inline constexpr int BuiltinMeshIndexCount = 1728;

// False (after printing why) when no context is current or GL 3.0 is missing.
bool initFramework();
// Safe to call whether or not initFramework ran.
void destroyFramework();
