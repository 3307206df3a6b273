// Move-only owners of GL names. An empty owner (name 0) never calls GL, so a model or particle
// system that was never drawn can be destroyed without a context (headless tests do that).
#pragma once

#include <GL/glew.h>

#include <utility>

namespace gl {

template <void (*Delete)(GLuint)>
class Owned {
public:
    Owned() = default;
    explicit Owned(GLuint name) : name_(name) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    // Hands the name to a caller that manages it by hand.
    GLuint release() { return std::exchange(name_, 0); }
    void reset() {
        if (name_ != 0) Delete(std::exchange(name_, 0));
    }

private:
    GLuint name_ = 0;
};

inline void deleteBuffer(GLuint name) { glDeleteBuffers(1, &name); }
inline void deleteVertexArray(GLuint name) { glDeleteVertexArrays(1, &name); }
inline void deleteTexture(GLuint name) { glDeleteTextures(1, &name); }

using Buffer = Owned<deleteBuffer>;
using VertexArray = Owned<deleteVertexArray>;
using TextureName = Owned<deleteTexture>;

inline Buffer makeBuffer() {
    GLuint name = 0;
    glGenBuffers(1, &name);
    return Buffer(name);
}
inline VertexArray makeVertexArray() {
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return VertexArray(name);
}
inline TextureName makeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return TextureName(name);
}

} // namespace gl
