#version 430 core
// HUD quads in an 800 x 600 space (origin bottom left) onto the whole screen, in front of
// everything the scene drew.

layout(location = 0) in vec2 hudPosition;
layout(location = 1) in vec2 texCoords;

out vec2 uv;

void main()
{
    uv = texCoords;
    gl_Position = vec4(hudPosition / vec2(400.0, 300.0) - vec2(1.0), -0.9999, 1.0);
}
