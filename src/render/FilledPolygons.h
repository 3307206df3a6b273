// Keeps polygons filled for its lifetime: F1's wireframe is for the scene. A wireframe
// full-screen quad would leave nothing of the frame but one diagonal, and wireframe HUD
// quads turn text and hearts into slashes.
#pragma once

#include <GL/glew.h>

class FilledPolygons {
public:
    FilledPolygons()
    {
        GLint mode[2] = {GL_FILL, GL_FILL};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        previous_ = mode[0];
        if (previous_ != GL_FILL)
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    ~FilledPolygons()
    {
        if (previous_ != GL_FILL)
            glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(previous_));
    }
    FilledPolygons(const FilledPolygons&) = delete;
    FilledPolygons& operator=(const FilledPolygons&) = delete;

private:
    GLint previous_ = GL_FILL;
};
