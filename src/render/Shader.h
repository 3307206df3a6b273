// One GL program made of a vertex and a fragment stage, with a cache of uniform locations.
// Building is all or nothing: a missing file, a compile or a link error prints its message
// and ends the process with status 1, so a Shader that exists is always usable.
#pragma once

#include "core/Math.h"

#include <GL/glew.h>

#include <string>
#include <string_view>
#include <unordered_map>

// Tag for the constructor that takes GLSL text instead of file names.
struct InlineSources {
    explicit InlineSources() = default;
};

class Shader {
public:
    // Reads "assets/shader/" + each name, relative to the working directory.
    Shader(const std::string& vertexSource, const std::string& fragmentSource);
    // The framework's debug program (red unless "fragColor" is set).
    Shader();
    // Any GLSL text; used by passes whose program is not a data file.
    Shader(InlineSources, const std::string& vertexText, const std::string& fragmentText);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void use() const;

    // Asks GL once per name over the program's life; a name the program lacks is kept as -1.
    GLint getUniformLocation(std::string_view name);

    // Each setter ignores a name the program lacks. None of them makes the program current.
    void setUniform(std::string_view name, const mat3& value);
    void setUniform(std::string_view name, const mat4& value);
    void setUniform(std::string_view name, const vec3& value);
    void setUniform(std::string_view name, int value);
    void setUniform(std::string_view name, float value);

    void setInt(std::string_view name, int value) { setUniform(name, value); }
    void setBool(std::string_view name, bool value) { setUniform(name, value ? 1 : 0); }
    void setFloat(std::string_view name, float value) { setUniform(name, value); }
    void setVec3(std::string_view name, const vec3& value) { setUniform(name, value); }
    void setMat3(std::string_view name, const mat3& value) { setUniform(name, value); }
    void setMat4(std::string_view name, const mat4& value) { setUniform(name, value); }

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    GLuint program = 0;
    // File names under assets/shader/, or the GLSL text itself when sourcesInline.
    std::string vertexSource;
    std::string fragmentSource;
    bool sourcesInline = false;
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> uniformLocations;

private:
    void linkProgram();
    GLuint compileStage(const std::string& source, GLenum type) const;
};
