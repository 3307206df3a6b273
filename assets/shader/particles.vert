#version 430 core
// Camera-facing quads: each corner is pushed along the camera's right and up axes.

layout(location = 0) in vec3 corner;
layout(location = 1) in vec4 centerAndSize;
layout(location = 2) in vec4 color;

uniform vec3 CameraRight_worldspace;
uniform vec3 CameraUp_worldspace;
uniform mat4 VP;

out vec2 uv;
out vec4 particleColor;

void main()
{
    float size = centerAndSize.w;
    vec3 world = centerAndSize.xyz + CameraRight_worldspace * corner.x * size + CameraUp_worldspace * corner.y * size;
    uv = corner.xy + vec2(0.5);
    particleColor = color;
    gl_Position = VP * vec4(world, 1.0);
}
