#version 430 core
// The trees: one mesh, one model and normal matrix per instance from the instance buffers.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 texCoords;
layout(location = 3) in mat4 instanceMatrix;       // locations 3 to 6
layout(location = 7) in mat3 instanceNormalMatrix; // locations 7 to 9

uniform mat4 viewProjMatrix;

out vec3 worldPosition;
out vec3 worldNormal;
out vec2 uv;

void main()
{
    vec4 world = instanceMatrix * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = instanceNormalMatrix * normal;
    uv = texCoords;
    gl_Position = viewProjMatrix * world;
}
