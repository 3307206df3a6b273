// Move-only owners of GL names. An empty owner (name 0) never calls GL, so a renderer part that
// never drew can be destroyed without a context.
#pragma once

#include "core/OwnedName.h"

#include <GL/glew.h>

namespace gl {

template <void (*Delete)(GLuint)>
using Owned = core::OwnedName<GLuint, Delete>;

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
