/*
 * Builds GL programs and feeds them uniforms. All constructors end in linkProgram, which gets each
 * stage from compileStage, from a file or from inline text, and links the two; any failure goes
 * through fail and never returns. Afterwards the setters look names up through the location cache.
 * They write to whichever program is current, so use must come first.
 */
#include "render/Shader.h"

#include "core/CheckedFile.h"
#include "core/Console.h"
#include "core/Log.h"
#include "render/Framework.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

const char* const ShaderDirectory = "assets/shader/";

// A shader that cannot be built leaves the game nothing to draw with, so it ends the process;
// its first line carries the same "ERROR: " mark as every other fatal start-up message.
[[noreturn]] void fail(std::initializer_list<std::string_view> lines)
{
    // std::exit does not unwind the stack, so the callers' locals are not destroyed; callers
    // delete their GL objects beforehand.
    for (std::string_view line : lines)
        core::printLine(line);
    core::waitForKeyIfInteractive();
    std::exit(1);
}

std::string shaderLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 when there is no log. The buffer then still
    // holds one zero byte, so building the string below gives an empty text instead of reading
    // past the end.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    std::string text(log.data());
    // Mesa ends its logs with a line feed; the message adds its own.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource)
    : vertexSource(vertexSource), fragmentSource(fragmentSource), sourcesInline(false)
{
    linkProgram();
}

Shader::Shader() : Shader(InlineSources{}, debugVertexSource, debugFragmentSource) {}

Shader::Shader(InlineSources, const std::string& vertexText, const std::string& fragmentText)
    : vertexSource(vertexText), fragmentSource(fragmentText), sourcesInline(true)
{
    linkProgram();
}

Shader::~Shader()
{
    // Unbinding whatever is current (not only ours) is what callers rely on at shutdown.
    glUseProgram(0);
    glDeleteProgram(program);
}

void Shader::use() const { glUseProgram(program); }

void Shader::linkProgram()
{
    // The vertex stage is read and compiled before the fragment file is even opened.
    const GLuint vertex = compileStage(vertexSource, GL_VERTEX_SHADER);
    const GLuint fragment = compileStage(fragmentSource, GL_FRAGMENT_SHADER);

    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        // A shader still attached is only marked for deletion. Detaching first lets both stages go
        // now, while the linked program keeps working without them.
        glDetachShader(program, vertex);
        glDetachShader(program, fragment);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return;
    }
    const std::string log = shaderLog(program, true);
    // Deleting the program detaches the stages, so the two deletes after it free them. The log
    // must be read before this.
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    fail({"ERROR: Failed to link shader program:", log});
}

GLuint Shader::compileStage(const std::string& source, GLenum type) const
{
    std::string text;
    if (sourcesInline) {
        text = source;
    } else {
        // A source of "texture.vert" is read from "assets/shader/texture.vert".
        const std::string path = ShaderDirectory + source;
        core::FileRead file = core::readRegularFile(path);
        if (!file.ok())
            fail({"ERROR: Couldn't open shader file: " + path + ": " + file.error});
        text = std::move(file.bytes);
    }

    const GLuint shader = glCreateShader(type);
    // The message shows the stage as GL's decimal enum value, 35633 for a vertex shader.
    if (shader == 0)
        fail({"ERROR: Failed to create " + std::to_string(type)});

    const char* chars = text.c_str();
    // The null length array makes GL read up to the terminating zero, which c_str provides. GL
    // copies the text during the call, so it may go out of scope afterwards.
    glShaderSource(shader, 1, &chars, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled && glIsShader(shader))
        return shader;

    const std::string log = shaderLog(shader, false);
    glDeleteShader(shader);
    // For inline programs source is the GLSL itself, so the whole text is printed ahead of the
    // log.
    fail({"ERROR: Failed to compile shader: " + source, log});
}

GLint Shader::getUniformLocation(std::string_view name)
{
    // The transparent hash lets a string_view be looked up directly; a std::string is built only
    // on the first request for a name. Locations hold for one link, which is enough because
    // linkProgram runs only in the constructors.
    if (auto found = uniformLocations.find(name); found != uniformLocations.end())
        return found->second;
    std::string key(name);
    const GLint location = glGetUniformLocation(program, key.c_str());
    uniformLocations.emplace(std::move(key), location);
    return location;
}

void Shader::setUniform(std::string_view name, const mat3& value)
{
    // GL_FALSE sends the matrix untransposed, as the column-major floats GL expects, starting at
    // the first element.
    if (const GLint location = getUniformLocation(name); location != -1)
        glUniformMatrix3fv(location, 1, GL_FALSE, &value[0][0]);
}

void Shader::setUniform(std::string_view name, const mat4& value)
{
    if (const GLint location = getUniformLocation(name); location != -1)
        glUniformMatrix4fv(location, 1, GL_FALSE, &value[0][0]);
}

void Shader::setUniform(std::string_view name, const vec3& value)
{
    if (const GLint location = getUniformLocation(name); location != -1)
        glUniform3f(location, value.x, value.y, value.z);
}

void Shader::setUniform(std::string_view name, int value)
{
    if (const GLint location = getUniformLocation(name); location != -1)
        glUniform1i(location, value);
}

void Shader::setUniform(std::string_view name, float value)
{
    if (const GLint location = getUniformLocation(name); location != -1)
        glUniform1f(location, value);
}
