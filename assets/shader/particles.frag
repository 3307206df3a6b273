#version 430 core
// Pale specks of a ghost's hit: a soft sprite, tinted, lit from within so they glow a little.

in vec2 uv;
in vec4 particleColor;

uniform sampler2D textureSampler;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main()
{
    vec4 sprite = texture(textureSampler, uv) * particleColor;
    vec3 glow = sprite.rgb * 1.6;
    fragColor = vec4(glow, sprite.a);
    brightColor = vec4(glow * 0.6, sprite.a);
}
