#version 430 core
// Font and heart images are loaded as plain RGB; they are sRGB pictures, so they are turned
// linear here to come out unchanged after the composite's gamma. The HUD never glows, and it
// hides the glow of what lies behind it.

in vec2 uv;

uniform sampler2D textureSampler;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 brightColor;

void main()
{
    vec4 texel = texture(textureSampler, uv);
    fragColor = vec4(pow(texel.rgb, vec3(2.2)), texel.a);
    brightColor = vec4(0.0, 0.0, 0.0, texel.a);
}
